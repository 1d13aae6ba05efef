#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace corvel {

/// A hashed map that iterates in insertion order, for data whose order the servers and screens rely on
/// (books, slots, message histories, JSON objects). Replacing a value keeps its place; erasing keeps the
/// order of the rest. Entries never move, so references and iterators stay valid until their own erasure.
template <class Key, class Value, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using size_type = std::size_t;

private:
    using Entries = std::list<value_type>;

public:
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> items) {
        for (const auto& item : items) insert_or_assign(item.first, item.second);
    }
    OrderedMap(const OrderedMap& other) : entries(other.entries) { Reindex(); }
    // Moving a list keeps its nodes, so the moved index still points at the right keys.
    OrderedMap(OrderedMap&& other) noexcept
        : entries(std::move(other.entries)), index(std::move(other.index)) {
        other.clear();
    }
    OrderedMap& operator=(const OrderedMap& other) {
        // The entries' keys are const, so a list cannot assign over them; build a fresh one instead.
        if (this != &other) {
            Entries copy(other.entries);
            entries.swap(copy);
            Reindex();
        }
        return *this;
    }
    OrderedMap& operator=(OrderedMap&& other) noexcept {
        if (this != &other) {
            entries = std::move(other.entries);
            index = std::move(other.index);
            other.clear();
        }
        return *this;
    }

    size_type size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    iterator find(const Key& key) {
        auto it = index.find(&key);
        return it == index.end() ? entries.end() : it->second;
    }
    const_iterator find(const Key& key) const {
        auto it = index.find(&key);
        return it == index.end() ? entries.end() : const_iterator(it->second);
    }
    bool contains(const Key& key) const { return index.contains(&key); }
    size_type count(const Key& key) const { return contains(key) ? 1 : 0; }

    Value& at(const Key& key) {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedMap::at: no such key");
        return it->second;
    }
    const Value& at(const Key& key) const {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedMap::at: no such key");
        return it->second;
    }
    Value& operator[](const Key& key) { return try_emplace(key).first->second; }

    /// Adds the key with a value made from the arguments, unless the key is present.
    template <class K, class... Args>
    std::pair<iterator, bool> try_emplace(K&& key, Args&&... args) {
        if (auto it = find(key); it != end()) return {it, false};
        entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                             std::forward_as_tuple(std::forward<Args>(args)...));
        auto added = std::prev(entries.end());
        index.emplace(&added->first, added);
        return {added, true};
    }

    /// Sets the key's value; a new key goes last, a present one keeps its place.
    template <class K, class V>
    std::pair<iterator, bool> insert_or_assign(K&& key, V&& value) {
        auto [it, added] = try_emplace(std::forward<K>(key), std::forward<V>(value));
        if (!added) it->second = std::forward<V>(value);
        return {it, added};
    }
    std::pair<iterator, bool> insert(const value_type& item) { return try_emplace(item.first, item.second); }

    size_type erase(const Key& key) {
        auto it = index.find(&key);
        if (it == index.end()) return 0;
        auto entry = it->second;
        index.erase(it);
        entries.erase(entry);
        return 1;
    }
    iterator erase(const_iterator position) {
        index.erase(&position->first);
        return entries.erase(position);
    }

    void clear() {
        index.clear();
        entries.clear();
    }

    /// Equal when both hold the same entries in the same order.
    bool operator==(const OrderedMap& other) const { return entries == other.entries; }

private:
    struct KeyHash {
        std::size_t operator()(const Key* key) const { return Hash{}(*key); }
    };
    struct KeyEquals {
        bool operator()(const Key* a, const Key* b) const { return KeyEqual{}(*a, *b); }
    };

    void Reindex() {
        index.clear();
        index.reserve(entries.size());
        for (auto it = entries.begin(); it != entries.end(); ++it) index.emplace(&it->first, it);
    }

    Entries entries;
    // Keys live once, in the entries; the index points at them.
    std::unordered_map<const Key*, iterator, KeyHash, KeyEquals> index;
};

}  // namespace corvel
