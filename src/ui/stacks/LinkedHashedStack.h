#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <memory>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"

namespace corvel {

/// Thrown when an item is inserted into a stack that already holds it.
class NotSupportedException : public std::logic_error {
public:
    NotSupportedException() : std::logic_error("the stack already holds this item") {}
};

/// A stack of distinct shared-owned items, topmost first, with constant-time membership, insertion next
/// to a held item and removal. Every change raises OnInsertion or OnRemoval, then OnChanged; handlers may
/// change the stack again.
template <class T>
class LinkedHashedStack {
public:
    using Item = std::shared_ptr<T>;
    using List = std::list<Item>;
    using NodeHandle = typename List::iterator;

    LinkedHashedStack() = default;
    explicit LinkedHashedStack(std::span<const Item> items) { InsertAtTop(items); }
    virtual ~LinkedHashedStack() = default;
    LinkedHashedStack(const LinkedHashedStack&) = delete;
    LinkedHashedStack& operator=(const LinkedHashedStack&) = delete;

    std::size_t Count() const { return list.size(); }
    bool IsReadOnly() const { return false; }
    /// The stack must not be empty.
    const Item& Topmost() const { return list.front(); }
    const Item& Bottommost() const { return list.back(); }

    NodeHandle InsertAtTop(Item item) { return InsertBefore(list.begin(), std::move(item)); }
    NodeHandle InsertAtBottom(Item item) { return InsertBefore(list.end(), std::move(item)); }
    NodeHandle InsertOver(NodeHandle node, Item item) { return InsertBefore(node, std::move(item)); }
    NodeHandle InsertUnder(NodeHandle node, Item item) {
        return InsertBefore(std::next(node), std::move(item));
    }
    /// The key must be in the stack (std::out_of_range otherwise, before anything changes).
    NodeHandle InsertOver(const T& key, Item item) { return InsertOver(dict.at(&key), std::move(item)); }
    NodeHandle InsertUnder(const T& key, Item item) { return InsertUnder(dict.at(&key), std::move(item)); }

    // Bulk forms: read topmost first, the top and over forms keep the sequence's order, the bottom and
    // under forms reverse it.
    void InsertAtTop(std::span<const Item> items) {
        for (auto it = items.rbegin(); it != items.rend(); ++it) InsertAtTop(*it);
    }
    void InsertAtBottom(std::span<const Item> items) {
        for (auto it = items.rbegin(); it != items.rend(); ++it) InsertAtBottom(*it);
    }
    void InsertOver(const T& key, std::span<const Item> items) { InsertChained(key, items, true); }
    void InsertUnder(const T& key, std::span<const Item> items) { InsertChained(key, items, false); }

    /// The node of the item, or none.
    std::optional<NodeHandle> GetNode(const T& key) {
        auto found = dict.find(&key);
        if (found == dict.end()) return std::nullopt;
        return found->second;
    }

    void Add(Item item) { InsertAtTop(std::move(item)); }

    virtual bool Remove(const T& item) {
        auto found = dict.find(&item);
        if (found == dict.end()) return false;
        Item held = *found->second;  // Keeps the item alive through the handlers.
        list.erase(found->second);
        dict.erase(found);
        OnRemoval.Raise(held);
        OnChanged.Raise();
        return true;
    }

    /// Removes every item, topmost first, each as Remove does.
    void Clear() {
        while (!list.empty()) Remove(*list.front());
    }

    bool Contains(const T& item) const { return dict.contains(&item); }
    /// The items, topmost first.
    std::vector<Item> Items() const { return {list.begin(), list.end()}; }
    typename List::const_iterator begin() const { return list.begin(); }
    typename List::const_iterator end() const { return list.end(); }
    void CopyTo(std::vector<Item>& array, std::size_t index) const {
        if (array.size() < index + list.size()) array.resize(index + list.size());
        std::copy(list.begin(), list.end(), array.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void CallOnChanged() { OnChanged.Raise(); }

    engine::Event<> OnChanged;
    engine::Event<const Item&> OnInsertion;
    engine::Event<const Item&> OnRemoval;

private:
    NodeHandle InsertBefore(typename List::iterator position, Item item) {
        if (!item || dict.contains(item.get())) throw NotSupportedException();
        auto node = list.insert(position, item);
        dict.emplace(item.get(), node);
        OnInsertion.Raise(item);
        OnChanged.Raise();
        return node;
    }

    void InsertChained(const T& key, std::span<const Item> items, bool over) {
        NodeHandle anchor = dict.at(&key);
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            anchor = over ? InsertOver(anchor, *it) : InsertUnder(anchor, *it);
    }

    std::unordered_map<const T*, NodeHandle> dict;
    List list;
};

}  // namespace corvel
