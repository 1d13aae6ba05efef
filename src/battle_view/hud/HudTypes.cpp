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

namespace corvel {

void RegisterBattleHudTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<DiscardButton>("DiscardButton");
    types.Register<PlayerAbilityButton>("PlayerAbilityButton");
    types.Register<RaidAbilityButton>("RaidAbilityButton");
    types.Register<AbilityButtonGroup>("AbilityButtonGroup");
    types.Register<ShapeIcon>("ShapeIcon");
    types.Register<ShapeIconDragHandler>("ShapeIconDragHandler");
    types.Register<AbilityDescriptionWindow>("AbilityDescriptionWindow");
    types.Register<AbilityEffectIcon>("AbilityEffectIcon");
    types.Register<HealthBar>("HealthBar");
    types.Register<FighterHealthBar>("FighterHealthBar");
    types.Register<HealthBarTextureController>("HealthBarTextureController");
    types.Register<NamePlate>("NamePlate");
    types.Register<FighterClassIcon>("FighterClassIcon");
    types.Register<FighterRaceIcon>("FighterRaceIcon");
    types.Register<FighterRoleIcon>("FighterRoleIcon");
    types.Register<FighterSourceIcon>("FighterSourceIcon");
    types.Register<CoolDownCounter>("CoolDownCounter");
    types.Register<CoolDownCountersPanel>("CoolDownCountersPanel");
    types.Register<BuffIcon>("BuffIcon");
    types.Register<BuffIconsPanel>("BuffIconsPanel");
    types.Register<ProfileAbilityTile>("ProfileAbilityTile");
}

}  // namespace corvel
