#pragma once

#include <memory>
#include <string_view>

namespace corvel::engine {
class Sprite;
}

namespace corvel {

struct IconData;
struct ShapeIconData;

/// Looks up the small icons of the battle HUD in the system icon sheets. Every lookup answers none
/// while the sheets are not loaded, or when they could not be had.
struct HudSprites {
    /// The shape-icon sheet's sprite of the icon.
    static std::shared_ptr<engine::Sprite> ShapeIcon(const ShapeIconData& data);
    /// The ability-icon sheet's sprite of the effect icon.
    static std::shared_ptr<engine::Sprite> EffectIcon(const IconData& data);
    /// The ability-icon sheet's sprite of that name.
    static std::shared_ptr<engine::Sprite> AbilityIcon(std::string_view name);
};

}  // namespace corvel
