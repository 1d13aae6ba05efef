/*
 * Hands out pictures from loaded assets: a single sprite to an image, sheet sprites by name,
 * ability sprites by number and stat entries by stat. Lookups that find nothing return nullptr.
 */
#include "assets/content/SpriteAsset.h"

#include "engine/render/Sprite.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {

void SpriteAsset::SetImage(engine::Image& image) const {
    image.SetSprite(sprite);
}

std::shared_ptr<engine::Sprite> SpritesheetAsset::Item(std::string_view name) {
    if (IsDestroyed()) return nullptr;
    // The table is filled once, so sprites added to the vector after the first lookup are not
    // found here.
    if (!dictionaryBuilt) {
        for (const auto& sprite : sprites)
            if (sprite) spriteDictionary[sprite->Name()] = sprite;
        dictionaryBuilt = true;
    }
    const auto found = spriteDictionary.find(name);
    return found == spriteDictionary.end() ? nullptr : found->second;
}

std::shared_ptr<engine::Sprite> RaidAbilityAsset::Item(int number) const {
    switch (number) {
        case 1:
            return ability1;
        case 2:
            return ability2;
        case 3:
            return ability3;
        default:
            return nullptr;
    }
}

// The pointer reaches into statInfos and is good only while that vector is unchanged.
const StatInfoAsset::StatInfo* StatInfoAsset::ForStat(StatType stat) const {
    for (const auto& info : statInfos)
        if (info.stat == stat) return &info;
    return nullptr;
}

}  // namespace corvel
