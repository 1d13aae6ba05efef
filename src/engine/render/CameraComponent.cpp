/*
 * Ties a scene node to the plain Camera values and to the world renderer. Enabling a component
 * lists it with the renderer and disabling removes it, and Main relies on that list to find the
 * tagged camera cheaply. View builds a fresh Camera from the node's current position and rotation
 * at each call, so nothing has to be kept in step when the node moves.
 */
#include "engine/render/CameraComponent.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

void CameraComponent::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("orthographic", orthographic);
    fields.Optional("orthographicSize", orthographicSize);
    fields.Optional("fieldOfView", fieldOfView);
    fields.Optional("nearClip", nearClip);
    fields.Optional("farClip", farClip);
    fields.Optional("background", background);
    fields.Optional("depth", depth);
    fields.Optional("cullingMask", cullingMask);
    fields.Optional("targetTexture", targetRef);
}

// The range test comes before the shift because shifting a 32-bit mask by a negative count or by
// 32 and more is undefined. A mask of binary 101 sees layers 0 and 2 but not 1.
bool CameraComponent::Sees(const Node& node) const {
    const int layer = node.Layer();
    return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0;
}

void CameraComponent::SetTargetTexture(std::shared_ptr<Texture> value) {
    SceneChanges::Picture();
    if (value && !value->IsRenderTarget())
        throw std::invalid_argument("a camera draws only into a render target");
    // The shared pointer keeps a texture set here alive while the camera uses it; drawing and
    // TargetView read targetRef, which Describe can also fill. Both must change together. Null
    // clears the target.
    targetTexture = std::move(value);
    targetRef = Ref<Texture>(targetTexture);
}

// A target's own size replaces the screen's, so the aspect and the pixel scale follow the texture.
Camera CameraComponent::TargetView(glm::ivec2 screen) const {
    if (const auto* target = targetRef.Get()) return View({target->Width(), target->Height()});
    return View(screen);
}

void CameraComponent::Render() const {
    auto* target = targetRef.Get();
    if (!target)
        throw std::logic_error("camera '" + Owner().Path() + "' has no target texture to render into");
    WorldRenderer::Of(Application::Current()).Render(*this, *target);
}

void CameraComponent::OnEnable() {
    WorldRenderer::Of(Application::Current()).AddCamera(*this);
}

void CameraComponent::OnDisable() {
    WorldRenderer::Of(Application::Current()).RemoveCamera(*this);
}

CameraComponent* CameraComponent::Main() {
    if (!Application::HasCurrent()) return nullptr;
    // It is asked for several times a frame. Every enabled camera is listed by the world renderer, so
    // the tree is searched only when more than one is tagged main, for the first of them in its order.
    const auto* world = Application::Current().System<WorldRenderer>();
    if (!world) return nullptr;
    CameraComponent* found = nullptr;
    int tagged = 0;
    // Counting goes on past the first match, since a second one means that the order of this list
    // cannot decide.
    for (const auto& entry : world->Cameras()) {
        CameraComponent* camera = entry.Get();
        if (!camera || !camera->IsActiveAndEnabled() || camera->Owner().Tag() != MAIN_CAMERA_TAG) continue;
        found = camera;
        ++tagged;
    }
    // With no match this returns null, with one it returns that camera.
    if (tagged <= 1) return found;
    // Cleared so that the last camera counted above is not returned if the search of the tree
    // finds none.
    found = nullptr;
    Application::Current().VisitAllNodes(Search::ActiveOnly, [&](const Node& node) {
        if (node.Tag() != MAIN_CAMERA_TAG) return true;
        for (auto* camera : node.GetComponents<CameraComponent>())
            if (camera->IsActiveAndEnabled()) {
                found = camera;
                return false;
            }
        return true;
    });
    return found;
}

Camera CameraComponent::View(glm::ivec2 viewport) const {
    Camera camera;
    const Node& node = Owner();
    camera.position = node.WorldPosition();
    camera.rotation = node.WorldRotation();
    camera.orthographic = orthographic;
    camera.orthographicSize = orthographicSize;
    camera.fieldOfView = fieldOfView;
    camera.nearClip = nearClip;
    camera.farClip = farClip;
    camera.viewport = glm::vec2(viewport);
    return camera;
}

}  // namespace corvel::engine
