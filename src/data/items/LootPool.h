#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/items/ItemDisplay.h"
#include "data/items/ItemQtyRef.h"
#include "engine/scene/Fields.h"

namespace corvel {

/// How a loot pool is shown as a whole, when it is shown as one entry.
class LootPoolDisplayData final : public IItemDisplay {
public:
    LootPoolDisplayData() = default;
    LootPoolDisplayData(bool show, std::string name, std::string assetID)
        : show(show), name(std::move(name)), assetID(std::move(assetID)) {}

    void Describe(engine::Fields& fields);

    std::int64_t Quantity() const override { return 1; }
    std::string Name() const override { return name; }
    std::string BundleID() const override { return ItemSetArchiveName(assetID); }
    std::string AssetID() const override { return assetID; }

    bool show = false;
    std::string name;
    std::string assetID;
    /// Not in the content: reward displays set it to the pool's id when they list the entry.
    std::string setID;
};

/// A reference to another loot pool, with its weight and how many draws it gives.
struct WeightedSetQty {
    std::string setID;
    std::int32_t weight = 0;
    std::int64_t quantity = 0;

    void Describe(engine::Fields& fields);
};

struct WeightedItemPoolData {
    std::optional<std::vector<WeightedItemQtyRef>> weightedItems;

    void Describe(engine::Fields& fields);
};

/// A weighted reward pool of the "LootPools" book, for display; an entry's chance is its weight over the
/// pool's total weight.
class LootPoolContentData {
public:
    LootPoolContentData() = default;
    LootPoolContentData(std::string setID, LootPoolDisplayData display,
                        std::optional<std::vector<WeightedSetQty>> sets,
                        std::optional<std::vector<WeightedItemQtyRef>> items)
        : setID(std::move(setID)),
          display(std::move(display)),
          setRefs(std::move(sets)),
          itemRefs(std::move(items)) {}

    void Describe(engine::Fields& fields);

    /// The weights of the items and the sets, summed; a missing list adds nothing.
    std::int32_t TotalWeight() const;

    std::string setID;
    /// None when the content gives none: such a pool is neither shown nor listed.
    std::optional<LootPoolDisplayData> display;
    std::optional<std::vector<WeightedSetQty>> setRefs;
    std::optional<std::vector<WeightedItemQtyRef>> itemRefs;
};

}  // namespace corvel
