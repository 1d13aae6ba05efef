/*
 * Runs the life of a map, whatever its kind: Awake asks the subclass for data, and Reset clears
 * and rebuilds everything under the map's node. Reset does not wait for the background:
 * SetupMapAsync hides the map, lets PlaceBackground load the picture, and shows the map again
 * whether or not a picture came. Since a Reset may come while an earlier load is still waiting,
 * each load carries a number, and only the one that matches backgroundLoads may touch the scene
 * after its wait.
 */
#include "screens/world/maps/ScrollMapController.h"

#include <exception>

#include "assets/archives/AssetManager.h"
#include "assets/content/MapAssets.h"
#include "data/world/ScrollMapData.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "foundation/scene/SceneExtensions.h"
#include "screens/world/maps/MapRoads.h"
#include "screens/world/navigation/MainNavigation.h"
#include "ui/UIManager.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/BoundedCanvasViewer.h"

namespace corvel {

void ScrollMapController::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("backgroundTemplate", backgroundTemplate);
}

void ScrollMapController::Awake() {
    // Success builds nothing here: a subclass calls Reset itself once its data has arrived.
    if (Setup()) return;
    const std::string message = "No data for " + std::string(MapName()) + " to show!";
    // Without the UI there is nobody to tell but the log.
    if (UIManager::InstanceExists())
        MessageBoxUIAsset::ShowAsError("Error", message, "OK");
    else
        engine::Log::Info("{}: {}", MapRoot().Path(), message);
}

void ScrollMapController::Reset() {
    // The order matters. The fit lets go of the background before that renderer is disposed with
    // the other children, and the roads come after SetupNodes because they join the nodes already
    // under the map.
    pictureFit.Detach();
    BehaviourExtensions::DisposeChildren(*this);
    SetupMapAsync();
    SetupNodes();
    if (auto* roads = Owner().GetComponent<MapRoads>()) roads->Lay(MapRoot());
    if (auto* navigation = MainNavigation::Instance())
        if (auto* data = GetScrollMapData()) navigation->SetLocationText(data->displayName);
}

engine::Task<> ScrollMapController::SetupMapAsync() {
    // With two Resets in quick succession the loads are numbered 1 and 2. When load 1 resumes, the
    // counter stands at 2, so it leaves without showing the map, and load 2 does that later.
    const std::uint64_t load = ++backgroundLoads;
    loadingBackground = true;
    MapRoot().SetActive(false);
    try {
        co_await PlaceBackground(load);
    } catch (const std::exception& error) {
        // The nodes are still worth showing: the map comes back without its picture.
        engine::Log::Error("{}: the map's background could not be placed: {}", MapRoot().Path(),
                           error.what());
    }
    // A later rebuild owns the map now; its own load shows it.
    if (IsDestroyed() || load != backgroundLoads) co_return;
    loadingBackground = false;
    MapRoot().SetActive(true);
}

engine::Task<> ScrollMapController::PlaceBackground(std::uint64_t load) {
    auto* data = GetScrollMapData();
    // Leaving early is no failure: the caller still shows the map, only without a picture.
    if (!data || data->assetID.empty()) co_return;
    if (!IsSafeAssetID(data->assetID)) {
        engine::Log::Warning("{}: refusing the background \"{}\", which could leave its folder",
                             MapRoot().Path(), data->assetID);
        co_return;
    }
    const std::string assetID = data->assetID;
    auto request = AssetManager::Instance()->Load<ScrollMapAsset>(
        GetPrefixedBundleName().GetBundleNameFromId(assetID), assetID);
    co_await request->GetAwaiter();
    // The wait may have outlasted the map or this load, so both are checked before the scene is
    // touched; a stale load would otherwise add its picture to the newer map. The record may have
    // been replaced as well, so data is not read from here on.
    if (IsDestroyed() || load != backgroundLoads) co_return;
    const auto asset = request->GetAsset();
    if (!asset || !asset->mapSprite) co_return;
    // SetupMapAsync catches this, logs it and shows the map without its picture.
    if (!backgroundTemplate) throw std::runtime_error("the map has no background template");

    auto& renderer = engine::Instantiate(*backgroundTemplate, &MapRoot());
    renderer.Owner().SetName(std::string(BACKGROUND_NAME));
    renderer.Owner().SetActive(true);
    renderer.SetSprite(asset->mapSprite);
    auto* viewer = Owner().GetComponent<BoundedCanvasViewer>();
    pictureFit.Attach(renderer, static_cast<float>(mapScale), viewer, ZoomRange());
    // The start position is in the map's own coordinates, while the camera is moved in world
    // space, hence the transform.
    if (viewer) viewer->MoveCameraTo(glm::vec2(MapRoot().TransformPoint({mapStartPosition, 0})));
}

void ScrollMapController::LateUpdate() {
    // The picture is fitted to the screen's shape: a window that changes shape fits it again.
    pictureFit.Refit(Owner().GetComponent<BoundedCanvasViewer>());
}

// On a view 16 units wide and 9 high, a sprite of 20 by 10 gets 16 / 20 = 0.8 at mapScale 1 and
// 1.6 at mapScale 2. The factor multiplies the scale the renderer already has, so a second call
// scales it again. Without a main camera, or with an empty sprite, the scale stays as it is.
void ScrollMapController::UpdateSize(engine::SpriteRenderer& renderer) const {
    auto* camera = engine::CameraComponent::Main();
    if (!camera) return;
    const glm::vec2 screen = ScreenSizeInUnits(*camera);
    const float width = screen.x, height = screen.y;
    const glm::vec2 sprite = renderer.LocalBounds().Size();
    if (sprite.x <= 0 || sprite.y <= 0) return;
    const float fit = width >= height ? width / sprite.x : height / sprite.y;
    const float scale = fit * static_cast<float>(mapScale);
    const glm::vec3 local = renderer.Owner().LocalScale();
    // A flat picture keeps its depth scale: a zero there would leave its transform without an inverse.
    renderer.Owner().SetLocalScale({local.x * scale, local.y * scale, local.z});
}

glm::vec2 ScrollMapController::ScreenSizeInUnits(const engine::CameraComponent& camera) {
    const glm::ivec2 screen = engine::EventSystem::Of(engine::Application::Current()).GetInput().ScreenSize();
    // A screen without height counts as square, which avoids a division by zero.
    const float aspect = screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f;
    // The orthographic size is half the visible height: at size 5 a 1600 by 900 screen shows 10
    // units in height and about 17.8 in width.
    const float height = 2 * camera.OrthographicSize();
    return {height * aspect, height};
}

// The dots are refused anywhere in the id, so "a..b" fails as "../a" does, while single dots pass.
// An empty id passes too; PlaceBackground turns that away beforehand.
bool ScrollMapController::IsSafeAssetID(std::string_view assetID) {
    return assetID.find('/') == std::string_view::npos && assetID.find('\\') == std::string_view::npos &&
           assetID.find("..") == std::string_view::npos;
}

}  // namespace corvel
