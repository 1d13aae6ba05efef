/*
 * Shows the map picture of an instance and keeps the camera within the map's bounds. Setup stores
 * the bounds, fits the zoom and starts an asynchronous load, during which the node is inactive;
 * LoadBackground places the picture and activates the node again. LateUpdate repeats the fit when
 * the screen size or the map's scale changes, then returns to the last centred point. Bounds and
 * points are kept in map units and converted to world units just before they go to the viewer.
 */
#include "screens/world/instance/InstanceMapView.h"

#include <algorithm>
#include <exception>

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/archives/AssetManager.h"
#include "data/world/InstanceContentData.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Cloner.h"
#include "foundation/scene/SceneExtensions.h"
#include "screens/world/maps/MapPictureFit.h"
#include "screens/world/maps/ScrollMapController.h"
#include "ui/widgets/BoundedCanvasViewer.h"

namespace corvel {

// Looked up on first use and again while the reference is empty; callers must handle null.
BoundedCanvasViewer* InstanceMapView::Viewer() {
    if (!viewer) viewer = engine::Ref<BoundedCanvasViewer>(Owner().GetComponent<BoundedCanvasViewer>());
    return viewer.Get();
}

void InstanceMapView::Setup(const std::string& assetID, const ViewBox& viewBounds) {
    if (auto* old = background.Get()) SceneObjectExtensions::Dispose(*old);
    background = nullptr;
    backgroundAssetID = assetID;
    // Makes a load still in progress outdated: it compares its own number with this one after
    // waiting and gives up if they differ.
    ++backgroundLoads;
    loadingBackground = false;
    // WorldBox takes half sizes, so a view 20 wide and 10 high gives extents of 10 and 5.
    mapBounds = {{viewBounds.center.x, viewBounds.center.y}, {viewBounds.size.x / 2, viewBounds.size.y / 2}};
    if (auto* bounded = Viewer()) {
        // Read once, because FitZoomRange overwrites the viewer's range. Reading it again on a
        // later Setup would take the narrowed range for the configured one.
        if (!zoomRangeSet) {
            configuredZoomRange = bounded->ZoomRange();
            zoomRangeSet = true;
        }
        FitZoomRange();
        // The map opens as far out as it can without showing past its sides.
        bounded->Zoom(bounded->ZoomRange().y);
    }
    if (assetID.empty()) {
        Owner().SetActive(true);
        return;
    }
    if (!ScrollMapController::IsSafeAssetID(assetID)) {
        engine::Log::Warning("{}: refusing the map picture \"{}\", which could leave its folder",
                             Owner().Path(), assetID);
        Owner().SetActive(true);
        return;
    }
    Owner().SetActive(false);
    // Set before the load starts, so that a load finishing at once can still clear it.
    loadingBackground = true;
    LoadBackground(assetID, backgroundLoads);
}

// The ID is taken by value because the coroutine can outlive the caller's string. A failed load is
// logged and still falls through to the end, so the map becomes visible without a picture.
engine::Task<> InstanceMapView::LoadBackground(std::string assetID, std::uint64_t load) {
    try {
        auto request = AssetManager::Instance()->Load<engine::Node>(
            AssetBundleDefinitions::maps.GetBundleNameFromId(assetID), assetID);
        co_await request->GetAwaiter();
        // While this waited, the view may have been destroyed or set up anew. Going on would touch
        // a dead object or place an old picture over a newer one.
        if (IsDestroyed() || load != backgroundLoads) co_return;
        if (const auto asset = request->GetAsset()) {
            auto copy = engine::Instantiate(*asset, &Owner());
            copy->SetName(std::string(BACKGROUND_NAME));
            copy->SetActive(true);
            background = engine::Ref<engine::Node>(copy.get());
            // Drags that begin on the bare picture pan the map, so the picture catches the pointer too.
            if (auto* renderer = copy->GetComponent<engine::SpriteRenderer>()) {
                auto* collider = copy->GetComponent<engine::BoxCollider2D>();
                if (!collider) collider = &copy->AddComponent<engine::BoxCollider2D>();
                const engine::Rect local = renderer->LocalBounds();
                collider->SetSize(local.Size());
                // Centres the collider on the picture even if its origin is elsewhere: local
                // bounds from (0, 0) to (4, 2) give an offset of (2, 1).
                collider->SetOffset((local.min + local.max) * 0.5f);
            }
        }
    } catch (const std::exception& error) {
        engine::Log::Error("{}: the map picture \"{}\" could not be placed: {}", Owner().Path(), assetID,
                           error.what());
    }
    if (IsDestroyed() || load != backgroundLoads) co_return;
    loadingBackground = false;
    Owner().SetActive(true);
}

glm::ivec2 InstanceMapView::ScreenSize() {
    return engine::EventSystem::Of(engine::Application::Current()).GetInput().ScreenSize();
}

float InstanceMapView::MapScale() const {
    // The scene may hang under a canvas that scales it with the screen: the camera works in its units.
    return SceneScaleOf(Owner());
}

glm::vec3 InstanceMapView::ToWorld(glm::vec2 mapPoint) const {
    return Owner().TransformPoint({mapPoint.x, mapPoint.y, 0});
}

// Limits the farthest zoom to the height at which the map's width just fills the screen. With a
// half width of 16 and an aspect of 2 that is 8, so a configured range of 3 to 10 becomes 3 to 8.
// If the result fell below 3, the near limit would win and keep the range in order.
void InstanceMapView::FitZoomRange() {
    auto* bounded = Viewer();
    if (!bounded || !zoomRangeSet) return;
    const float previousScale = fittedScale;
    fittedScreen = ScreenSize();
    fittedScale = MapScale();
    const float aspect =
        fittedScreen.y > 0 ? static_cast<float>(fittedScreen.x) / static_cast<float>(fittedScreen.y) : 1.0f;
    bounded->SetBounds({glm::vec2(ToWorld(mapBounds.center)), mapBounds.extents * fittedScale});
    const float widest =
        aspect > 0 && mapBounds.extents.x > 0 ? mapBounds.extents.x / aspect : configuredZoomRange.y;
    const float farthest = std::max(configuredZoomRange.x, std::min(configuredZoomRange.y, widest));
    bounded->SetZoomRange(glm::vec2(configuredZoomRange.x, farthest) * fittedScale);
    // A canvas that grew with the screen grew the map too: the camera follows so that the view stays.
    const auto* camera = engine::CameraComponent::Main();
    const float size = camera ? camera->OrthographicSize() : 0;
    // Zoom is given the difference and not the new size: at size 5, a scale going from 1 to 1.5
    // passes 2.5. With an unchanged scale it passes 0.
    bounded->Zoom(previousScale > 0 ? size * (fittedScale / previousScale - 1) : 0);
}

// Compares with the values of the last fit, so an unchanged frame costs little. Before the first
// Setup with a viewer there is nothing to fit.
void InstanceMapView::LateUpdate() {
    if (!zoomRangeSet || (ScreenSize() == fittedScreen && MapScale() == fittedScale)) return;
    FitZoomRange();
    // A screen of another shape shows another part of the map: the party stays in view.
    if (centred) CenterOn(*centred);
}

void InstanceMapView::CenterOn(glm::vec2 position) {
    // Remembered in map units and even without a viewer, so LateUpdate can convert it afresh after
    // the scale has changed.
    centred = position;
    if (auto* bounded = Viewer()) bounded->MoveCameraTo(glm::vec2(ToWorld(position)));
}

}  // namespace corvel
