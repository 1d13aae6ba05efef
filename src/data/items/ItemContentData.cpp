/*
 * Names the fields that item content records share; overrides in derived records call it before
 * adding their own.
 */
#include "data/items/ItemContentData.h"

namespace corvel {

void ItemContentData::Describe(engine::Fields& fields) {
    fields("itemType", itemType);
    fields("itemID", itemID);
    fields("displayName", displayName);
    fields("assetID", assetID);
}

}  // namespace corvel
