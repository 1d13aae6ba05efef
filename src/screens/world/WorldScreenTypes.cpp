#include "screens/world/WorldScreenTypes.h"

#include "engine/core/Application.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/layout/RowList.h"
#include "screens/world/instance/InstanceMapScreen.h"
#include "screens/world/instance/InstanceMapView.h"
#include "screens/world/instance/InstanceNodeView.h"
#include "screens/world/instance/InstancePaths.h"
#include "screens/world/instance/InstancePlayerMovement.h"
#include "screens/world/instance/InstanceScenes.h"
#include "screens/world/instance/InstanceUICanvas.h"
#include "screens/world/instance/InstanceWindows.h"
#include "screens/world/instance/LootViewController.h"
#include "screens/world/instance/PlayerAvatarViewController.h"
#include "screens/world/maps/MapRoads.h"
#include "screens/world/maps/Province.h"
#include "screens/world/maps/ScrollMapNode.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/maps/World.h"
#include "screens/world/npcs/NPCScreenTypes.h"
#include "screens/world/preinstance/PreInstanceRewards.h"
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"
#include "screens/world/town/Town.h"
#include "screens/world/town/TownButton.h"
#include "world/WorldWindows.h"
#include "world/records/InstanceTileData.h"

namespace corvel {

namespace {

void RegisterInstanceScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<SoloInstanceUIAssetRoot>("SoloInstanceUIAssetRoot");
    types.Register<GroupInstanceUIAssetRoot>("GroupInstanceUIAssetRoot");
    types.Register<InstanceMapView>("InstanceMapView");
    types.Register<InstanceNodesViewController>("InstanceNodesViewController");
    types.Register<InstanceNodeView>("InstanceNodeView");
    types.Register<InstanceNodeTouchHandler>("InstanceNodeTouchHandler");
    types.Register<InstanceNodeBossIcon>("InstanceNodeBossIcon");
    types.Register<InstanceNodeCostBanner>("InstanceNodeCostBanner");
    types.Register<InstancePathsViewController>("InstancePathsViewController");
    types.Register<InstanceNodePath>("InstanceNodePath");
    types.Register<InstancePathLineCompleted>("InstancePathLineCompleted");
    types.Register<InstancePathLineUntraveled>("InstancePathLineUntraveled");
    types.Register<InstancePlayerMovement>("InstancePlayerMovement");
    types.Register<PlayerAvatarViewController>("PlayerAvatarViewController");
    types.Register<InstanceUICanvas>("InstanceUICanvas");
    types.Register<InstanceAlliesDisplay>("InstanceAlliesDisplay");
    types.Register<InstanceAllyDisplay>("InstanceAllyDisplay");
    types.Register<LootViewController>("LootViewController");
    types.Register<InstanceItemReceived>("InstanceItemReceived");
    types.Register<InstanceBackPopup>("InstanceBackPopup");
    types.Register<ConfirmQuitInstanceWindow>("ConfirmQuitInstanceWindow");
    types.Register<InstanceLootWindow>("InstanceLootWindow");
    types.Register<InstanceFailureWindow>("InstanceFailureWindow");
}

}  // namespace

void RegisterWorldScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<MapRoads>("MapRoads");
    types.Register<ReadableMapLabel>("ReadableMapLabel");
    types.Register<ScrollMapNodeTouchHandler>("ScrollMapNodeTouchHandler");
    types.Register<ScrollMapNodeView>("ScrollMapNodeView");
    types.Register<World>("World");
    types.Register<WorldNode>("WorldNode");
    types.Register<Province>("Province");
    types.Register<ProvinceNode>("ProvinceNode");
    types.Register<Territory>("Territory");
    types.Register<TerritoryNode>("TerritoryNode");
    types.Register<Town>("Town");
    types.Register<TownButton>("TownButton");
    types.Register<TownIcon>("TownIcon");
    RegisterInstanceScreenTypes(app);
    RegisterNPCScreenTypes(app);
    types.Register<PreInstanceSelectDisplay>("PreInstanceSelectDisplay");
    types.Register<PreInstanceFormationItem>("PreInstanceFormationItem");
    types.Register<PreInstanceRewardsDisplay>("PreInstanceRewardsDisplay");

    // The windows that the world's rules open.
    Windows::Register(app, WorldWindows::PRE_INSTANCE, [](auto state, auto content) {
        PreInstanceSelectDisplayAsset::CreateAndShowInScene(std::move(state), std::move(content));
    });
    Windows::Register(
        app, WorldWindows::FAILURE,
        [](InstanceRef instance, InstanceCompletionResults results, std::function<void()> onClose) {
            auto window = InstanceFailureWindowAsset::CreateAndShowInScene(instance, results, std::nullopt);
            if (onClose) window->OnClose.Add([onClose] { onClose(); });
        });
}

}  // namespace corvel
