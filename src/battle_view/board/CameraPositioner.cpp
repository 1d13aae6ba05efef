/*
 * Places the camera node from two curves over the aspect ratio of the main camera's view. Start
 * and Update both call Fit, which does its work only when the ratio differs from the one it last
 * applied.
 */
#include "battle_view/board/CameraPositioner.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace corvel {

void CameraPositioner::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("animationCurveY", animationCurveY);
    fields("animationCurveZ", animationCurveZ);
}

void CameraPositioner::Fit() {
    const auto* camera = engine::CameraComponent::Main();
    if (!camera) return;
    const glm::ivec2 screen = engine::FrameRenderer::Of(engine::Application::Current()).ScreenSize();
    const float ratio = camera->View(screen).Aspect();
    if (ratio == aspect) return;
    aspect = ratio;
    const glm::vec3 at = Owner().LocalPosition();
    const glm::vec3 placed{at.x, animationCurveY.Evaluate(ratio), animationCurveZ.Evaluate(ratio)};
    const glm::vec3 drawnFor{at.x, animationCurveY.Evaluate(DRAWN_FOR_ASPECT),
                             animationCurveZ.Evaluate(DRAWN_FOR_ASPECT)};
    Owner().SetLocalPosition(placed);
    const glm::vec3 forward = Owner().WorldRotation() * glm::vec3(0, 0, 1);
    // Positive when the reference place lies ahead along the view: with forward (0, 0, 1), a
    // reference z of -10 and a new z of -12 give 2.
    pullBack = glm::dot(drawnFor - placed, forward);
}

}  // namespace corvel
