#include "engine/render/CameraComponent.h"

#include "engine/core/Application.h"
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
}

CameraComponent* CameraComponent::Main() {
    if (!Application::HasCurrent()) return nullptr;
    CameraComponent* found = nullptr;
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
