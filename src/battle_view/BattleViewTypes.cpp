#include "battle_view/BattleViewTypes.h"

#include "battle_view/allies/AlliesPanel.h"
#include "battle_view/allies/AllyAbilityButton.h"
#include "battle_view/allies/AllyPortraitSlider.h"
#include "battle_view/allies/BattleSidePanelAnimator.h"
#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/board/BoardTile.h"
#include "battle_view/board/CameraPositioner.h"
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
#include "world/WorldWindows.h"
#include "world/records/InstanceTileData.h"

namespace corvel {

void RegisterBattleViewTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<DefaultFighterRenderer>("DefaultFighterRenderer");
    types.Register<SkeletalAnimatedFighterRenderer>("SkeletalAnimatedFighterRenderer");
    types.Register<StateAnimatedFighterRenderer>("StateAnimatedFighterRenderer");
    types.Register<RaidBossRenderer>("RaidBossRenderer");
    types.Register<MonsterAssetCollectionController>("MonsterAssetCollectionController");
    types.Register<AllyAssetCollectionController>("AllyAssetCollectionController");
    types.Register<BattleController>("BattleController");
    types.Register<BattleWaveController>("BattleWaveController");
    types.Register<FighterController>("FighterController");
    types.Register<FighterMovement>("FighterMovement");
    types.Register<FighterShadow>("FighterShadow");
    types.Register<FloatingMessageController>("FloatingMessageController");
    types.Register<BoardController>("BoardController");
    types.Register<BoardTile>("BoardTile");
    types.Register<BoardTileMaterialHandler>("BoardTileMaterialHandler");
    types.Register<CameraPositioner>("CameraPositioner");
    types.Register<BattleSceneController>("BattleSceneController");
    RegisterBattleHudTypes(app);
    types.Register<AbilityEffectFlow::AbilityEffectFlowBehaviour>("AbilityEffectFlowBehaviour");
    types.Register<BattleEffectsRenderer>("BattleEffectsRenderer");
    types.Register<FullScreenHurtEffect>("FullScreenHurtEffect");
    types.Register<ShapeEffect>("ShapeEffect");
    types.Register<BattleOptionsWindow>("BattleOptionsWindow");
    types.Register<ConfirmQuitBattle>("ConfirmQuitBattle");
    types.Register<BattleLogScroller>("BattleLogScroller");
    types.Register<BattleUICanvas>("BattleUICanvas");
    types.Register<AllyAbilityButton>("AllyAbilityButton");
    types.Register<AlliesPanel>("AlliesPanel");
    types.Register<AllyPanel>("AllyPanel");
    types.Register<AllyPortraitSlider>("AllyPortraitSlider");
    types.Register<BattleSidePanelAnimator>("BattleSidePanelAnimator");
}

}  // namespace corvel
