#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Object.h"

namespace corvel::engine {
class Sprite;
}

namespace corvel {

/// Where a hair picture is drawn: in front of the head or behind it.
CORVEL_ENUM(HairLocation, std::int32_t, Front = 0, Back = 1)

/// The hair styles of a paper doll, each with its pictures in front of and behind the head.
class HairAsset final : public engine::Object {
public:
    using Location = HairLocation;

    struct SpriteHolder {
        Location location = Location::Front;
        std::shared_ptr<engine::Sprite> icon;
    };

    struct HairData {
        std::string assetID;
        std::vector<SpriteHolder> sprites;

        /// The icon of the first holder at that location, or none.
        std::shared_ptr<engine::Sprite> GetSprite(Location location) const;
    };

    std::vector<HairData> lookup;

    /// The first style whose id is exactly this one (letter case counts); none otherwise.
    const HairData* Item(std::string_view assetID) const;
};

}  // namespace corvel
