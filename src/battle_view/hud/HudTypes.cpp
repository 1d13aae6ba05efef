/*
 * Enters the battle HUD's component types in one application's type registry, in a single call
 * that keeps no state of its own. Plain components go straight to the registry, while the
 * description window goes through a helper that takes the whole application.
 */
#include "battle_view/hud/HudTypes.h"

#include "battle_view/hud/AbilityButtonGroup.h"
#include "battle_view/hud/AbilityDescriptionWindow.h"
#include "battle_view/hud/BattleAbilityButton.h"
#include "battle_view/hud/DiscardButton.h"
#include "battle_view/hud/FighterIcons.h"
#include "battle_view/hud/FighterStatePanels.h"
#include "battle_view/hud/HealthBar.h"
#include "battle_view/hud/NamePlate.h"
#include "battle_view/hud/ProfileAbilityTile.h"
#include "battle_view/hud/RaidAbilityButton.h"
#include "battle_view/hud/ShapeIcon.h"
#include "battle_view/hud/ShapeIconDragHandler.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/assets/RegisterWindow.h"

namespace corvel {

void RegisterBattleHudTypes(engine::Application& app) {
    // Held by reference, so that the types land in the application's own registry and not in a
    // copy.
    auto& types = app.Types();
    types.Register<DiscardButton>();
    types.Register<PlayerAbilityButton>();
    types.Register<RaidAbilityButton>();
    types.Register<AbilityButtonGroup>();
    types.Register<ShapeIcon>();
    types.Register<ShapeIconDragHandler>();
    RegisterWindow<AbilityDescriptionWindow>(app);
    types.Register<AbilityEffectIcon>();
    types.Register<HealthBar>();
    // The fighter bar is registered beside its base class, since a scene may hold either one.
    types.Register<FighterHealthBar>();
    types.Register<HealthBarTextureController>();
    types.Register<NamePlate>();
    types.Register<FighterClassIcon>();
    types.Register<FighterRaceIcon>();
    types.Register<FighterRoleIcon>();
    types.Register<FighterSourceIcon>();
    types.Register<CoolDownCounter>();
    types.Register<CoolDownCountersPanel>();
    types.Register<BuffIcon>();
    types.Register<BuffIconsPanel>();
    types.Register<ProfileAbilityTile>();
}

}  // namespace corvel
