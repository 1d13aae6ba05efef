/*
 * Two linear searches, one for a style by id and one for its picture by location. Item's pointer
 * reaches into lookup, so changing that vector can leave it dangling.
 */
#include "assets/content/HairAsset.h"

namespace corvel {

std::shared_ptr<engine::Sprite> HairAsset::HairData::GetSprite(Location location) const {
    for (const auto& holder : sprites)
        if (holder.location == location) return holder.icon;
    return nullptr;
}

const HairAsset::HairData* HairAsset::Item(std::string_view assetID) const {
    for (const auto& hair : lookup)
        if (hair.assetID == assetID) return &hair;
    return nullptr;
}

}  // namespace corvel
