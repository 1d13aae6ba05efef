#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/core/IVarnObject.h"
#include "data/items/ItemContentRef.h"
#include "data/items/ItemDisplay.h"
#include "engine/scene/Fields.h"

namespace corvel {

class VarnArray;

/// A quantity of one item: the common currency of rewards, costs and inventory changes.
class ItemQtyRef : public IItemDisplay, public IVarnObject {
public:
    ItemQtyRef() = default;
    ItemQtyRef(ItemContentRef item, std::int64_t quantity) : Item(std::move(item)), quantity(quantity) {}

    virtual void Describe(engine::Fields& fields);

    /// The item as ItemContentRef reads it, and the quantity from the Long under "itm02" (0 when missing).
    void FromVarnObject(const VarnObject& object) override;
    /// One quantity for each object of the array, in order.
    static std::vector<ItemQtyRef> GetItemListFromVarnArray(const VarnArray& array);

    /// Merges quantities of the same item in first-seen order. Allies and formations are never merged:
    /// each is one owned object.
    static std::vector<ItemQtyRef> CondenseItems(const std::vector<ItemQtyRef>& items);

    /// The item's content record, none when the codex lacks it.
    std::shared_ptr<ItemContentData> AsItemContentData() const;

    /// Equal items and quantities; a weight is not compared.
    bool operator==(const ItemQtyRef& other) const {
        return Item == other.Item && quantity == other.quantity;
    }
    std::int32_t Hash() const;
    /// "5 Gold" when the content is known, "5 {Currency:gold}" otherwise.
    std::string ToString() const;

    // The display reads the content record, which must exist.
    std::int64_t Quantity() const override { return quantity; }
    std::string Name() const override;
    std::string BundleID() const override;
    std::string AssetID() const override;

    ItemContentRef Item;
    std::int64_t quantity = 0;

private:
    std::shared_ptr<ItemContentData> RequiredContent() const;
};

/// A quantity of an item with its weight in a loot pool.
class WeightedItemQtyRef final : public ItemQtyRef {
public:
    WeightedItemQtyRef() = default;
    WeightedItemQtyRef(ItemContentRef item, std::int64_t quantity, std::int32_t weight)
        : ItemQtyRef(std::move(item), quantity), weight(weight) {}

    void Describe(engine::Fields& fields) override;

    std::int32_t weight = 0;
};

}  // namespace corvel
