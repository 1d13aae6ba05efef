#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/battle/Stats.h"
#include "engine/core/Object.h"

namespace corvel::engine {
class Image;
class Sprite;
}  // namespace corvel::engine

namespace corvel {

/// One picture of an archive: an item, item-set, shop or monster icon.
class SpriteAsset final : public engine::Object {
public:
    std::shared_ptr<engine::Sprite> sprite;

    /// Shows the sprite in the image.
    void SetImage(engine::Image& image) const;
};

/// A sheet of small pictures looked up by name: the icon sheets of the "battleicons" archive.
class SpritesheetAsset final : public engine::Object {
public:
    std::vector<std::shared_ptr<engine::Sprite>> sprites;

    /// The sprite of that name, or none; none too once the sheet has been destroyed. The lookup table is
    /// made on first use, a later sprite of a name replacing an earlier one and missing entries skipped.
    std::shared_ptr<engine::Sprite> Item(std::string_view name);

private:
    std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> spriteDictionary;
    bool dictionaryBuilt = false;
};

/// The pictures of a raid's three abilities.
class RaidAbilityAsset final : public engine::Object {
public:
    std::shared_ptr<engine::Sprite> ability1;
    std::shared_ptr<engine::Sprite> ability2;
    std::shared_ptr<engine::Sprite> ability3;

    /// ability1, 2 or 3 for the numbers 1, 2 and 3; none for any other.
    std::shared_ptr<engine::Sprite> Item(int number) const;
};

/// How each stat is named and drawn on screen.
class StatInfoAsset final : public engine::Object {
public:
    struct StatInfo {
        StatType stat = StatType::None;
        std::string displayName;
        std::shared_ptr<engine::Sprite> icon;
    };

    std::vector<StatInfo> statInfos;

    /// The first entry for the stat; none when there is none.
    const StatInfo* ForStat(StatType stat) const;
};

}  // namespace corvel
