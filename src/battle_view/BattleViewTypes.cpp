/*
 * Enters the battle view's component and window types in the application's type registry. It is
 * one straight list without conditions: plain components go through Register, windows through
 * RegisterWindow, and the HUD adds its own types through a separate function. The long include
 * list brings in the definitions of the types named here.
 */
#include "battle_view/BattleViewTypes.h"

#include "battle_view/allies/AlliesPanel.h"
#include "battle_view/allies/AllyAbilityButton.h"
#include "battle_view/allies/AllyPortraitSlider.h"
#include "battle_view/allies/BattleSidePanelAnimator.h"
#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/assets/RaidAssetCollection.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/board/BoardTile.h"
#include "battle_view/board/CameraPositioner.h"
#include "battle_view/dev/DevViewers.h"
#include "battle_view/effects/AbilityEffectFlow.h"
#include "battle_view/effects/BattleEffectsRenderer.h"
#include "battle_view/effects/ShapeEffect.h"
#include "battle_view/fighters/DefaultFighterRenderer.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/fighters/FighterShadow.h"
#include "battle_view/fighters/FloatingMessageController.h"
#include "battle_view/fighters/RaidBossRenderer.h"
#include "battle_view/fighters/SkeletalAnimatedFighterRenderer.h"
#include "battle_view/fighters/StateAnimatedFighterRenderer.h"
#include "battle_view/hud/HudTypes.h"
#include "battle_view/scene/BattleSceneController.h"
#include "battle_view/windows/BattleLogScroller.h"
#include "battle_view/windows/BattleUICanvas.h"
#include "battle_view/windows/BattleWindows.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/text/Text.h"
#include "ui/assets/RegisterWindow.h"
#include "world/WorldWindows.h"
#include "world/records/InstanceTileData.h"

namespace corvel {

// The registry belongs to the application passed in, so this has to run before scenes or templates
// that name these types are loaded into that application. A new component that they name needs its
// own line here.
void RegisterBattleViewTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<DefaultFighterRenderer>();
    types.Register<AnimationNameLineItem>();
    types.Register<DevBattleParticleViewer>();
    types.Register<DevMonsterViewerEditorPanel>();
    types.Register<SkeletalAnimatedFighterRenderer>();
    types.Register<StateAnimatedFighterRenderer>();
    types.Register<RaidBossRenderer>();
    // The asset collections are registered like the visible parts, since their controllers are
    // components as well.
    types.Register<MonsterAssetCollectionController>();
    types.Register<AllyAssetCollectionController>();
    types.Register<RaidAssetCollectionController>();
    types.Register<BattleController>();
    types.Register<BattleWaveController>();
    types.Register<FighterController>();
    types.Register<FighterMovement>();
    types.Register<FighterShadow>();
    types.Register<FloatingMessageController>();
    types.Register<BoardController>();
    types.Register<BoardTile>();
    types.Register<BoardTileMaterialHandler>();
    types.Register<CameraPositioner>();
    types.Register<BattleSceneController>();
    // The HUD's types are listed in a function of their own; a new HUD component belongs there and
    // not in this list.
    RegisterBattleHudTypes(app);
    // This behaviour is nested in AbilityEffectFlow, so the full header is needed to name it: a
    // nested class cannot be reached through a forward declaration. Only the behaviour is
    // registered, not the class around it.
    types.Register<AbilityEffectFlow::AbilityEffectFlowBehaviour>();
    types.Register<BattleEffectsRenderer>();
    types.Register<FullScreenHurtEffect>();
    types.Register<ShapeEffect>();
    // Windows take the application itself, not just its type registry.
    RegisterWindow<BattleOptionsWindow>(app);
    RegisterWindow<ConfirmQuitBattle>(app);
    types.Register<BattleLogScroller>();
    types.Register<BattleUICanvas>();
    types.Register<AllyAbilityButton>();
    types.Register<AlliesPanel>();
    // AllyPanel needs its own entry next to AlliesPanel, which makes one copy of a panel template
    // for each ally.
    types.Register<AllyPanel>();
    types.Register<AllyPortraitSlider>();
    types.Register<BattleSidePanelAnimator>();
}

}  // namespace corvel
