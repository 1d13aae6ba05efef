/*
 * Finds HUD icons by texture name in the two sheets that SystemAssets holds, fetching the sheet
 * anew on each call, so a lookup that gave null can succeed later.
 */
#include "battle_view/hud/HudSprites.h"

#include "assets/content/SpriteAsset.h"
#include "assets/content/SystemAssets.h"
#include "battle/effects/Effect.h"
#include "battle/targeting/Targeting.h"
#include "engine/render/Sprite.h"

namespace corvel {

std::shared_ptr<engine::Sprite> HudSprites::ShapeIcon(const ShapeIconData& data) {
    const auto& sheet = SystemAssets::Instance().ShapeIcons();
    return sheet ? sheet->Item(data.textureName) : nullptr;
}

std::shared_ptr<engine::Sprite> HudSprites::EffectIcon(const IconData& data) {
    // Effect icons share the ability sheet, so their null rule is AbilityIcon's.
    return AbilityIcon(data.textureName);
}

std::shared_ptr<engine::Sprite> HudSprites::AbilityIcon(std::string_view name) {
    const auto& sheet = SystemAssets::Instance().AbilityIcons();
    return sheet ? sheet->Item(name) : nullptr;
}

}  // namespace corvel
