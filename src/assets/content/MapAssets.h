#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace corvel::engine {
class Sprite;
}

namespace corvel {

/// The picture of a scrolling map; each level of the world has its own kind.
class ScrollMapAsset : public engine::Object {
public:
    std::shared_ptr<engine::Sprite> mapSprite;
};

class WorldAsset final : public ScrollMapAsset {};
class ProvinceAsset final : public ScrollMapAsset {};
class TerritoryAsset final : public ScrollMapAsset {};

/// A town's background, also shown behind NPC dialogue.
class TownAsset final : public engine::Object {
public:
    std::shared_ptr<engine::Sprite> townBackground;
};

}  // namespace corvel
