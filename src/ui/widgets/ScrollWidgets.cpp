/*
 * Keeps a scroll view at its bottom, converts a marked rectangle between spaces and holds a pop-up
 * inside its canvas. The scroll view works once per frame in LateUpdate: it measures, follows the
 * bottom if locked, lets the base scroll, and then decides from the result whether the lock holds
 * for the next frame. The pop-up is placed again whenever it is enabled or resized, from the goal
 * that Setup stored.
 */
#include "ui/widgets/ScrollWidgets.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"

namespace corvel {

void BottomLockingScrollRect::Describe(engine::Fields& fields) {
    ScrollRect::Describe(fields);
    fields.Optional("lockedToBottom", lockedToBottom);
}

void BottomLockingScrollRect::Start() {
    // The view's height at the start is the measure by which UpdateLock calls content small.
    startHeight = ViewRect().Size().y;
}

void BottomLockingScrollRect::OnBeginDrag(engine::PointerEventData& event) {
    // While this is set the view does not follow the bottom, and UpdateLock releases the lock.
    isDragging = true;
    ScrollRect::OnBeginDrag(event);
}

void BottomLockingScrollRect::OnEndDrag(engine::PointerEventData& event) {
    isDragging = false;
    ScrollRect::OnEndDrag(event);
}

void BottomLockingScrollRect::LateUpdate() {
    if (!Content()) {
        ScrollRect::LateUpdate();
        return;
    }
    // The bounds must be fresh before the distance is taken. Content 500 high in a view of 200 can
    // travel 300.
    UpdateBounds();
    maxVerticalTravelDistance = ContentBounds().size.y - ViewBounds().size.y;
    if (!isDragging && lockedToBottom) FollowBottom();
    ScrollRect::LateUpdate();
    // The lock is judged last, on the position that the base has settled on.
    UpdateLock();
}

void BottomLockingScrollRect::FollowBottom() {
    auto* content = Content();
    float velocity = Velocity().y;
    // The normalized position is 0 at the bottom, so 0.1 of a travel of 300 is 30 units still to
    // go.
    const float fromBottom = VerticalNormalizedPosition() * maxVerticalTravelDistance;
    const float damped = engine::SmoothDamp(fromBottom, 0, velocity, Elasticity(), INFINITY,
                                            engine::Application::Current().Time().unscaledDeltaTime);
    if (std::abs(velocity) < 1) velocity = 0;
    SetVelocity({Velocity().x, velocity});
    const float contentBottom = ContentBounds().Min().y;
    const float viewBottom = ViewBounds().Min().y;
    const glm::vec2 position = content->AnchoredPosition();
    // Puts the content's bottom the damped distance below the view's. With the view's bottom at
    // -100, 20 left and the content's at -130, it moves up by 10.
    const float y = position.y + (viewBottom - damped) - contentBottom;
    if (std::abs(y - position.y) > 0.01f) {
        SetContentAnchoredPosition({position.x, y});
        SetVelocity({Velocity().x, 0});
        UpdateBounds();
    }
}

void BottomLockingScrollRect::UpdateLock() {
    // Content shorter than the starting view drops the lock but is remembered, so the lock returns
    // once the content outgrows it, wherever the view then stands.
    if (startHeight > ContentBounds().size.y) {
        lockedToBottom = false;
        smallContent = true;
    } else if (isDragging) {
        lockedToBottom = false;
    } else if (smallContent || std::abs(VerticalNormalizedPosition() * maxVerticalTravelDistance) < 1) {
        lockedToBottom = true;
        smallContent = false;
    }
}

void TextUnsafeRegion::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("min", min);
    fields.Optional("max", max);
}

std::array<glm::vec2, 4> TextUnsafeRegion::GetCorners() const {
    return {glm::vec2{min.x, min.y}, glm::vec2{min.x, max.y}, glm::vec2{max.x, max.y},
            glm::vec2{max.x, min.y}};
}

std::array<glm::vec3, 4> TextUnsafeRegion::GetCornersInLocalSpaceOf(const engine::Node& local) const {
    std::array<glm::vec3, 4> corners;
    const auto flat = GetCorners();
    // Each corner goes through world space, so the two nodes need not be related.
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = local.InverseTransformPoint(Owner().TransformPoint({flat[i], 0}));
    return corners;
}

void KeepOnCanvas::Setup(glm::vec2 worldPosition, glm::vec2 anchoring) {
    goal = GoalPosition{worldPosition, anchoring};
    UpdatePosition();
}

void KeepOnCanvas::UpdatePosition() {
    auto* rect = Owner().Rect();
    if (!rect || updating) return;
    updating = true;  // Moving the pivot calls back through the size-change notice.
    auto flatten = [&] {
        glm::vec3 local = Owner().LocalPosition();
        local.z = 0;
        Owner().SetLocalPosition(local);
    };
    if (goal) {
        // Pivot and anchors share one point, so that point of the pop-up lands on the goal: (0.5,
        // 0) stands it on its bottom centre.
        rect->SetPivot(goal->Anchoring);
        rect->SetAnchors(goal->Anchoring, goal->Anchoring);
        Owner().SetWorldPosition({goal->WorldPosition, 0});
        flatten();
    }
    if (auto* canvas = engine::Canvas::Of(Owner()); canvas && canvas->Owner().Rect()) {
        const auto own = rect->GetWorldCorners();
        const auto area = canvas->Owner().Rect()->GetWorldCorners();
        glm::vec3 position = Owner().WorldPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // These are the gaps at the low and high edges, negative where the pop-up sticks out.
            // On a canvas from 0 to 100, a pop-up from 80 to 120 has gaps 80 and -20 and moves by
            // -20; one from 10 to 130 has 10 and -30 and is centred by the same -20.
            const float lo = own.Min()[axis] - area.Min()[axis];
            const float hi = area.Max()[axis] - own.Max()[axis];
            if (lo + hi >= 0) {
                if (lo < 0)
                    position[axis] -= lo;
                else if (hi < 0)
                    position[axis] += hi;
            } else {
                position[axis] += (hi - lo) * 0.5f;  // Larger than the canvas: centred on it.
            }
        }
        Owner().SetWorldPosition(position);
        flatten();
    }
    updating = false;
}

}  // namespace corvel
