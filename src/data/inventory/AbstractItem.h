#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "data/codex/ItemBook.h"
#include "data/inventory/Item.h"
#include "data/items/ItemContentData.h"

namespace corvel {

namespace detail {

/// An item's own copy of its state record. A record of a final class is kept inside the item, so that the
/// item and its state are one block, read and freed together; one of a class that others derive from is
/// kept whole, of whatever class it arrived as.
template <class StateT, bool Inside = std::is_final_v<StateT>>
class OwnedState {
public:
    const StateT& Get() const { return *state; }
    void Set(const StateT& data) { state = std::static_pointer_cast<StateT>(data.Clone()); }

private:
    std::shared_ptr<StateT> state;
};

template <class StateT>
class OwnedState<StateT, true> {
public:
    const StateT& Get() const { return state; }
    /// Copied first, so that a copy that fails leaves the held record as it was.
    void Set(const StateT& data) {
        StateT copy(data);
        state = std::move(copy);
    }

private:
    StateT state;
};

}  // namespace detail

/// The base of every item class, over its kind's content record class and state record class. It owns one
/// private deep copy of its state record. Items are made in two steps by MakeItem, so that the kind's own
/// SetData has run, and its derived data is ready, as soon as the item exists.
template <class ContentT, class StateT>
class AbstractItem : public Item {
public:
    using Content = ContentT;
    using State = StateT;

    DateTime DateAdded() const override { return OwnState().dateAdded; }
    const ItemContentRef& ItemRef() const override { return *OwnState().itemRef; }
    std::shared_ptr<ItemStateData> StateData() const override { return OwnState().Clone(); }
    void SetStateData(const ItemStateData& data) override { SetData(dynamic_cast<const StateT&>(data)); }
    std::int64_t Quantity() const override { return OwnState().quantity; }

    /// A deep copy of the state record, as its own class.
    std::shared_ptr<StateT> GetData() const { return std::static_pointer_cast<StateT>(OwnState().Clone()); }
    /// Stores a deep copy. A state without an item reference names no item and is refused.
    virtual void SetData(const StateT& data) {
        if (!data.itemRef) throw std::invalid_argument("An item state needs an item reference");
        state.Set(data);
    }

    /// The content record that the reference names, of the kind's class; none when the codex lacks it.
    std::shared_ptr<ContentT> ItemContentData() const {
        return std::dynamic_pointer_cast<ContentT>(ItemBook::Lookup(ItemRef()));
    }

protected:
    AbstractItem() = default;
    /// The owned record, for the kind's own reads.
    const StateT& OwnState() const { return state.Get(); }

private:
    detail::OwnedState<StateT> state;
};

/// Makes an item of class T over a state record: constructed first, then given its state through the
/// kind's own SetData.
template <class T>
std::shared_ptr<T> MakeItem(const typename T::State& state) {
    auto item = std::make_shared<T>();
    item->SetData(state);
    return item;
}

/// Makes an item of class T holding a quantity of the content record's item, added at the zero date.
template <class T>
std::shared_ptr<T> MakeItem(const corvel::ItemContentData& content, std::int64_t quantity) {
    typename T::State state;
    state.quantity = quantity;
    state.itemRef = content.GetItemRef();
    return MakeItem<T>(state);
}

}  // namespace corvel
