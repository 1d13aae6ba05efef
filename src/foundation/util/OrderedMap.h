#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace corvel {

/// A hashed map that iterates in insertion order, for data whose order the servers and screens rely on
/// (books, slots, message histories, JSON objects). Replacing a value keeps its place; erasing keeps the
/// order of the rest. Entries never move, so references and iterators stay valid until their own erasure.
/// The index is one flat table of each entry's hash and place, so that a look-up in a book of thousands
/// reads one slot and the entry it names, rather than walking nodes spread over the heap.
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
    // Moving a list keeps its nodes, so the moved slots still point at the right entries.
    OrderedMap(OrderedMap&& other) noexcept
        : entries(std::move(other.entries)), slots(std::move(other.slots)) {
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
            slots = std::move(other.slots);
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
        const std::size_t slot = SlotOf(key);
        return slot == NONE ? entries.end() : slots[slot].entry;
    }
    const_iterator find(const Key& key) const {
        const std::size_t slot = SlotOf(key);
        return slot == NONE ? entries.end() : const_iterator(slots[slot].entry);
    }
    bool contains(const Key& key) const { return SlotOf(key) != NONE; }
    size_type count(const Key& key) const { return contains(key) ? 1 : 0; }

    /// The hash that a search for the key starts from. A caller that hints at a search (below) before it
    /// makes it takes the hash once and gives it to both.
    static std::size_t KeyHash(const Key& key) { return HashOf(key); }
    /// As find, for a key whose KeyHash is given.
    const_iterator find(const Key& key, std::size_t hash) const {
        const std::size_t slot = SlotOf(key, hash);
        return slot == NONE ? entries.end() : const_iterator(slots[slot].entry);
    }
    /// Hints that a key of that hash is about to be searched for, in two steps taken a little apart: the
    /// first loads the slot where its search starts, the second, once that slot has arrived, the entry it
    /// names. A map larger than the cache makes each search wait for both in turn; hinted a few keys
    /// ahead, the loads overlap with other work. A hint changes nothing; a key absent or placed further on
    /// wastes a load.
    void PrefetchSlot(std::size_t hash) const {
        if (!slots.empty()) __builtin_prefetch(&slots[Home(hash)]);
    }
    void PrefetchEntry(std::size_t hash) const {
        if (slots.empty()) return;
        if (const Slot& home = slots[Home(hash)]; home.hash == hash) __builtin_prefetch(&*home.entry);
    }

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
        const std::size_t hash = HashOf(key);
        if (const std::size_t slot = SlotOf(key, hash); slot != NONE) return {slots[slot].entry, false};
        // Room first, so that a failed allocation leaves the map as it was.
        Reserve(entries.size() + 1);
        entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                             std::forward_as_tuple(std::forward<Args>(args)...));
        auto added = std::prev(entries.end());
        Place(Slot{hash, added});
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
        const std::size_t slot = SlotOf(key);
        if (slot == NONE) return 0;
        const auto entry = slots[slot].entry;
        Vacate(slot);
        entries.erase(entry);
        return 1;
    }
    iterator erase(const_iterator position) {
        Vacate(SlotOf(position->first));
        return entries.erase(position);
    }

    void clear() {
        slots.clear();
        entries.clear();
    }

    /// Equal when both hold the same entries in the same order.
    bool operator==(const OrderedMap& other) const { return entries == other.entries; }

private:
    /// An entry's hash and place; a hash of 0 marks a free slot, so no entry's hash is ever 0.
    struct Slot {
        std::size_t hash = 0;
        iterator entry;
    };
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    static std::size_t HashOf(const Key& key) {
        const std::size_t hash = Hash{}(key);
        return hash == 0 ? 1 : hash;
    }
    /// Where a hash's search starts. The hashes of numbers and enumerations are the values themselves, so
    /// they are spread over the table by a multiplication rather than taken by their low bits.
    std::size_t Home(std::size_t hash) const {
        return static_cast<std::size_t>((std::uint64_t{hash} * 0x9E3779B97F4A7C15ull) >> 32) &
               (slots.size() - 1);
    }
    std::size_t SlotOf(const Key& key) const { return slots.empty() ? NONE : SlotOf(key, HashOf(key)); }
    std::size_t SlotOf(const Key& key, std::size_t hash) const {
        if (slots.empty()) return NONE;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t slot = Home(hash);; slot = (slot + 1) & mask) {
            const Slot& held = slots[slot];
            if (held.hash == 0) return NONE;
            if (held.hash == hash && KeyEqual{}(held.entry->first, key)) return slot;
        }
    }
    void Place(const Slot& added) {
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = Home(added.hash);
        while (slots[slot].hash != 0) slot = (slot + 1) & mask;
        slots[slot] = added;
    }
    /// Frees a slot and pulls back the later slots of its run that may stand nearer their home, so that
    /// every search still meets its key before a free slot.
    void Vacate(std::size_t slot) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t next = (slot + 1) & mask; slots[next].hash != 0; next = (next + 1) & mask) {
            const std::size_t home = Home(slots[next].hash);
            if (((next - home) & mask) >= ((next - slot) & mask)) {
                slots[slot] = slots[next];
                slot = next;
            }
        }
        slots[slot] = Slot{};
    }
    /// Keeps the table at most half full with `count` entries.
    void Reserve(std::size_t count) {
        if (2 * count <= slots.size()) return;
        std::size_t size = 8;
        while (size < 2 * count) size <<= 1;
        std::vector<Slot> old(size);
        old.swap(slots);
        for (const Slot& held : old)
            if (held.hash != 0) Place(held);
    }
    void Reindex() {
        slots.clear();
        Reserve(entries.size());
        for (auto it = entries.begin(); it != entries.end(); ++it) Place(Slot{HashOf(it->first), it});
    }

    Entries entries;
    std::vector<Slot> slots;
};

}  // namespace corvel
