#pragma once

#include <string>

#include "data/items/ItemContentRef.h"
#include "engine/scene/Fields.h"

namespace corvel {

/// The base of the content record of every item kind: what the item is, as the codex describes it.
class ItemContentData {
public:
    ItemContentData() = default;
    ItemContentData(ItemType type, std::string id, std::string name, std::string asset)
        : itemType(type), itemID(std::move(id)), displayName(std::move(name)), assetID(std::move(asset)) {}
    virtual ~ItemContentData() = default;

    virtual void Describe(engine::Fields& fields);

    ItemContentRef GetItemRef() const { return ItemContentRef(itemType, itemID); }

    ItemType itemType = ItemType::None;
    std::string itemID;
    std::string displayName;
    std::string assetID;
};

}  // namespace corvel
