/*
 * Enters the component and window types of the map, town and instance screens into the
 * application's type registry. RegisterWorldScreenTypes is the entry point; it registers its own
 * types and hands the instance and NPC screens to separate functions. Plain components go straight
 * to the registry, while windows go through RegisterWindow, some of them with a WorldWindows key.
 * The failure window also brings its own function for creating it.
 */
#include "screens/world/WorldScreenTypes.h"

#include "engine/core/Application.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/items/RewardTile.h"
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
#include "screens/world/settings/AgreementWindow.h"
#include "screens/world/settings/SettingsWindow.h"
#include "screens/world/settings/SupportWindow.h"
#include "screens/world/town/Town.h"
#include "screens/world/town/TownButton.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"
#include "world/WorldWindows.h"
#include "world/records/InstanceTileData.h"

namespace corvel {

namespace {

// Kept local to this file and reached through RegisterWorldScreenTypes, so callers have one
// function to call. A new component of the instance map belongs in this list, and a new window
// goes through RegisterWindow below.
void RegisterInstanceScreenTypes(engine::Application& app) {
    // Bound by reference, so the registrations land in the application's own registry and not in a
    // copy.
    auto& types = app.Types();
    types.Register<SoloInstanceUIAssetRoot>();
    types.Register<GroupInstanceUIAssetRoot>();
    types.Register<InstanceMapView>();
    types.Register<InstanceNodesViewController>();
    types.Register<InstanceNodeView>();
    types.Register<InstanceNodeTouchHandler>();
    types.Register<InstanceNodeBossIcon>();
    types.Register<InstanceNodeCostBanner>();
    types.Register<InstancePathsViewController>();
    types.Register<InstanceNodePath>();
    types.Register<InstancePathLineCompleted>();
    types.Register<InstancePathLineUntraveled>();
    types.Register<InstancePlayerMovement>();
    types.Register<PlayerAvatarViewController>();
    types.Register<InstanceUICanvas>();
    types.Register<InstanceAlliesDisplay>();
    types.Register<InstanceAllyDisplay>();
    types.Register<LootViewController>();
    types.Register<InstanceItemReceived>();
    RegisterWindow<InstanceBackPopup>(app);
    RegisterWindow<ConfirmQuitInstanceWindow>(app);
    RegisterWindow<InstanceLootWindow>(app);
    // Registered with a key and a function that opens the window, since it needs the instance, the
    // results and a close callback as arguments. The lambda's parameter list is the contract for
    // whoever opens the window by this key.
    RegisterWindow<InstanceFailureWindow>(
        app, WorldWindows::FAILURE,
        [](InstanceRef instance, InstanceCompletionResults results, std::function<void()> onClose) {
            auto window = InstanceFailureWindowAsset::CreateAndShowInScene(instance, results, std::nullopt);
            // Calling an empty std::function throws, so the handler is attached only when a
            // callback was given. The inner lambda captures its own copy, because onClose is a
            // parameter that is gone once this function returns.
            if (onClose) window->OnClose.Add([onClose] { onClose(); });
        });
}

}  // namespace

void RegisterWorldScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<MapRoads>();
    types.Register<ReadableMapLabel>();
    types.Register<ScrollMapNodeTouchHandler>();
    types.Register<ScrollMapNodeView>();
    types.Register<World>();
    types.Register<WorldNode>();
    types.Register<Province>();
    types.Register<ProvinceNode>();
    types.Register<Territory>();
    types.Register<TerritoryNode>();
    types.Register<Town>();
    types.Register<TownButton>();
    types.Register<TownIcon>();
    RegisterInstanceScreenTypes(app);
    RegisterNPCScreenTypes(app);
    RegisterWindow<SettingsWindow>(app);
    RegisterWindow<AgreementWindow>(app);
    RegisterWindow<SupportWindow>(app);
    RegisterWindow<GraphicsSettingsWindow>(app);
    // Takes a WorldWindows key like the failure window but no function of its own for creating it.
    RegisterWindow<PreInstanceSelectDisplay>(app, WorldWindows::PRE_INSTANCE);
    // An item and not a window, so it goes to the registry directly although it stands among the
    // windows.
    types.Register<PreInstanceFormationItem>();
    RegisterWindow<PreInstanceRewardsDisplay>(app);
}

}  // namespace corvel
