#include "screens/world/maps/MapPictureFit.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/SceneChanges.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "ui/widgets/BoundedCanvasViewer.h"

namespace corvel {

namespace {
glm::ivec2 ScreenSize() {
    return engine::EventSystem::Of(engine::Application::Current()).GetInput().ScreenSize();
}

float ScaleAbove(const engine::Node& picture) {
    return picture.Parent() ? SceneScaleOf(*picture.Parent()) : 1.0f;
}
}  // namespace

float SceneScaleOf(const engine::Node& node) {
    const float scale = node.WorldScale().y;
    return scale > 0 ? scale : 1.0f;
}

void MapPictureFit::Attach(engine::SpriteRenderer& renderer, float factor, BoundedCanvasViewer* viewer,
                           glm::vec2 range) {
    picture = engine::Ref<engine::SpriteRenderer>(&renderer);
    ownScale = renderer.Owner().LocalScale();
    times = factor;
    if (range != glm::vec2(0, 0))
        zoomRange = range;
    else if (zoomRange == glm::vec2(0, 0) && viewer)
        zoomRange = viewer->ZoomRange();
    if (orthographicSize <= 0)
        if (const auto* camera = engine::CameraComponent::Main())
            orthographicSize = camera->OrthographicSize() / cameraScale;
    cameraKnown = false;
    refittedAt = 0;
    Fit(viewer);
}

void MapPictureFit::Refit(BoundedCanvasViewer* viewer) {
    auto* renderer = picture.Get();
    if (!renderer) return;
    // While nothing in the scenes moved or changed, neither the canvas scale nor the camera's place on the
    // map did: only the screen may have changed shape under them.
    const glm::ivec2 screen = ScreenSize();
    if (screen == fittedScreen && refittedAt == engine::SceneChanges::PictureRevision()) return;
    if (screen != fittedScreen || ScaleAbove(renderer->Owner()) != fittedSceneScale) {
        Fit(viewer);
    } else if (const auto* camera = engine::CameraComponent::Main(); camera && renderer->Owner().Parent()) {
        cameraOnMap = renderer->Owner().Parent()->InverseTransformPoint(camera->Owner().WorldPosition());
        cameraKnown = true;
    }
    refittedAt = engine::SceneChanges::PictureRevision();
}

void MapPictureFit::Fit(BoundedCanvasViewer* viewer) {
    auto* renderer = picture.Get();
    if (!renderer || orthographicSize <= 0) return;
    engine::Node& node = renderer->Owner();
    fittedScreen = ScreenSize();
    fittedSceneScale = ScaleAbove(node);
    node.SetLocalScale(ownScale);
    const glm::vec2 sprite = renderer->LocalBounds().Size();
    if (sprite.x <= 0 || sprite.y <= 0 || fittedScreen.y <= 0) return;
    // What the camera shows in the map's own units: a canvas that grows with the screen grows the map,
    // and the camera's zoom grows alike, so the picture keeps its size within the map.
    const float height = 2 * orthographicSize;
    const float width = height * static_cast<float>(fittedScreen.x) / static_cast<float>(fittedScreen.y);
    const float fit = width >= height ? width / sprite.x : height / sprite.y;
    const float scale = fit * times;
    // A flat picture keeps its depth scale: a zero there would leave its transform without an inverse.
    node.SetLocalScale({ownScale.x * scale, ownScale.y * scale, ownScale.z});
    // Drags that start on the bare picture pan the map, so the picture catches the pointer too.
    if (auto* collider = node.GetComponent<engine::BoxCollider2D>()) {
        const engine::Rect local = renderer->LocalBounds();
        collider->SetSize(local.Size());
        collider->SetOffset((local.min + local.max) * 0.5f);
    }
    if (!viewer) return;
    // The zoom follows the canvas whether or not the player may zoom this map.
    const glm::vec2 range = zoomRange * fittedSceneScale;
    viewer->SetZoomRange(range);
    if (auto* camera = engine::CameraComponent::Main(); camera && fittedSceneScale != cameraScale) {
        const float size = camera->OrthographicSize() * fittedSceneScale / cameraScale;
        camera->SetOrthographicSize(std::clamp(size, range.x, std::max(range.x, range.y)));
        cameraScale = fittedSceneScale;
    }
    if (const auto bounds = renderer->Bounds()) {
        const glm::vec2 min(bounds->min), max(bounds->max);
        viewer->SetBounds({(min + max) * 0.5f, (max - min) * 0.5f});
    }
    // The canvas moved and scaled the map under the camera: it looks at the same place again.
    if (cameraKnown && node.Parent())
        viewer->MoveCameraTo(glm::vec2(node.Parent()->TransformPoint(cameraOnMap)));
}

}  // namespace corvel
