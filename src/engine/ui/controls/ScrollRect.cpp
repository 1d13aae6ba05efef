/*
 * Moves a content rectangle behind a view by drag, wheel, scrollbar or inertia, and reports where
 * it stands as a normalized position per axis. The work rests on viewBounds and contentBounds,
 * both in the view's local space, which UpdateBounds has to refresh before CalculateOffset is
 * used. Input handlers move the content at once; LateUpdate then springs it back, lets it coast or
 * measures its speed, compares the state with the one it last recorded, and on a difference
 * updates the bars and raises OnValueChanged. The bars write back through SetNormalizedPosition.
 */
#include "engine/ui/controls/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/controls/Scrollbar.h"

namespace corvel::engine {
namespace {

/// How far content dragged past its edge follows the pointer: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0) return 0;
    // The result nears viewSize but never reaches it: in a view of 200, an overshoot of 100 gives
    // about 43. The sign follows the overshoot.
    return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

// Takes one step of a critically damped spring towards target. velocity is carried from call to
// call by the caller, so the motion stays smooth across frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Keeps the division below from hitting zero, and keeps an infinite maxSpeed times smoothTime
    // from becoming NaN.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float original = target;
    const float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step went past the target, or began on it: the value then lands exactly there
    // and the velocity becomes zero, so the spring cannot swing to the other side.
    if ((original - current > 0) == (output > original)) {
        output = original;
        velocity = deltaTime > 0 ? (output - original) / deltaTime : 0;
    }
    return output;
}

void ScrollRect::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("content", content);
    fields.Optional("viewport", viewport);
    fields.Optional("horizontal", horizontal);
    fields.Optional("vertical", vertical);
    fields.Optional("movementType", movementType);
    fields.Optional("elasticity", elasticity);
    fields.Optional("inertia", inertia);
    fields.Optional("decelerationRate", decelerationRate);
    fields.Optional("scrollSensitivity", scrollSensitivity);
    fields.Optional("horizontalScrollbar", horizontalScrollbar);
    fields.Optional("verticalScrollbar", verticalScrollbar);
}

void ScrollRect::SetContent(RectTransform* value) {
    content = Ref<RectTransform>(value);
}

void ScrollRect::SetViewport(RectTransform* value) {
    viewport = Ref<RectTransform>(value);
}

// Without a viewport, the scroll view's own rectangle serves as the view.
RectTransform& ScrollRect::ViewRect() const {
    if (auto* view = viewport.Get()) return *view;
    auto* own = Owner().Rect();
    if (!own) throw NullReferenceError("a scroll view's node has no rectangle");
    return *own;
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate record the state and set the bars without raising OnValueChanged.
    hasPrevious = false;
    if (auto* bar = horizontalScrollbar.Get())
        bar->OnValueChanged.Add(this, &ScrollRect::ScrollToHorizontalBar, whileEnabled);
    if (auto* bar = verticalScrollbar.Get())
        bar->OnValueChanged.Add(this, &ScrollRect::ScrollToVerticalBar, whileEnabled);
}

void ScrollRect::OnDisable() {
    // A drag cut off by disabling does not resume: OnDrag ignores further events until a new
    // OnBeginDrag.
    dragging = false;
    velocity = glm::vec2(0);
    whileEnabled.Renew();
}

void ScrollRect::ScrollToHorizontalBar(float value) {
    SetNormalizedPosition(value, 0);
}

void ScrollRect::ScrollToVerticalBar(float value) {
    SetNormalizedPosition(value, 1);
}

void ScrollRect::UpdateScrollbars() {
    const std::pair<Scrollbar*, int> bars[] = {{horizontalScrollbar.Get(), 0}, {verticalScrollbar.Get(), 1}};
    for (const auto& [bar, axis] : bars) {
        if (!bar) continue;
        const float contentSize = contentBounds.size[axis];
        // Half a unit of tolerance keeps rounding in the layout from showing a bar for content
        // that just fits.
        const bool more = contentSize > viewBounds.size[axis] + 0.5f;
        // Content that fits, or none at all, fills the bar; never 0/0.
        bar->SetSize(more ? viewBounds.size[axis] / contentSize : 1.0f);
        // Must not notify, or the bar would call back into SetNormalizedPosition, which stops the
        // motion on that axis.
        bar->SetValueWithoutNotify(axis == 0 ? HorizontalNormalizedPosition() : VerticalNormalizedPosition());
        // The bar says that there is more than the view shows; with nothing more to see it goes.
        if (bar->Owner().ActiveSelf() != more) bar->Owner().SetActive(more);
    }
}

void ScrollRect::UpdateBounds() {
    const RectTransform& view = ViewRect();
    const glm::vec4 viewRect = view.LocalRect();
    viewBounds = {{viewRect.x + viewRect.z / 2, viewRect.y + viewRect.w / 2}, {viewRect.z, viewRect.w}};
    RectTransform* shown = content.Get();
    if (!shown) {
        contentBounds = {};
        return;
    }
    // Corners are taken through world space, so scaled or rotated content is measured by the
    // upright box around it in the view's space.
    const WorldCorners corners = shown->GetWorldCorners();
    glm::vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 local(view.Owner().InverseTransformPoint(corners[i]));
        min = glm::min(min, local);
        max = glm::max(max, local);
    }
    glm::vec2 size = max - min;
    glm::vec2 center = (min + max) * 0.5f;
    // Content smaller than the view sits in it by its pivot and cannot move.
    const glm::vec2 excess = viewBounds.size - size;
    const glm::vec2 pivot = shown->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0) {
            // Widens the box to the view without moving the content. In a view from -50 to 50,
            // content 60 wide with pivot 0 at the left edge has its center at -20; the excess of
            // 40 shifts that to 0, and the box equals the view, so no offset arises.
            center[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = viewBounds.size[axis];
        }
    }
    contentBounds = {center, size};
}

// Returns what must be added, after a move by delta, to close the gap between the content's edge
// and the view's. With the view from 0 to 100 and content from 0 to 300, a delta of 20 gives -20
// and one of -250 gives 50. As UpdateBounds makes content at least as large as the view, only one
// edge per axis can leave a gap.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    glm::vec2 min = contentBounds.Min() + delta, max = contentBounds.Max() + delta;
    if (horizontal) {
        if (min.x > viewBounds.Min().x)
            offset.x = viewBounds.Min().x - min.x;
        else if (max.x < viewBounds.Max().x)
            offset.x = viewBounds.Max().x - max.x;
    }
    if (vertical) {
        if (max.y < viewBounds.Max().y)
            offset.y = viewBounds.Max().y - max.y;
        else if (min.y > viewBounds.Min().y)
            offset.y = viewBounds.Min().y - min.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    auto* shown = content.Get();
    if (!shown) return;
    const glm::vec2 current = shown->AnchoredPosition();
    // An axis that is switched off keeps its place, whatever the caller worked out for it.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) {
        shown->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

std::optional<glm::vec2> ScrollRect::LocalCursor(glm::vec2 screenPoint) const {
    return UISystem::Of(Application::Current()).ScreenPointToLocal(ViewRect(), screenPoint);
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    // From where the press began, so that the content stays under the finger across the drag threshold.
    const auto cursor = LocalCursor(event.pressPosition);
    if (!cursor) return;
    pointerStart = *cursor;
    contentStart = content->AnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (!dragging || !IsActiveAndEnabled() || !content) return;
    const auto cursor = LocalCursor(event.position);
    if (!cursor) return;
    UpdateBounds();
    // Always reckoned from the start of the drag, not from the last event, so neither rounding nor
    // the rubber band's resistance adds up over many events.
    glm::vec2 position = contentStart + (*cursor - pointerStart);
    const glm::vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // position now sits at the edge, and this lets it out again by the damped amount: with an
        // offset of -100 in a view of 200, the content ends about 43 past the edge instead of 100.
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewBounds.size[axis]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& event) {
    // The velocity stays, so LateUpdate carries on from the speed gathered during the drag.
    dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& event) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    // A wheel turned away from the player (positive) shows what lies above.
    glm::vec2 delta = event.scrollDelta;
    delta.y *= -1;
    // With one axis open, the stronger of the two wheel directions drives it, so a sideways wheel
    // can scroll a vertical list.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    glm::vec2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    // Elastic content may go past its edge here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    auto* shown = content.Get();
    if (!shown) return;
    UpdateBounds();
    // Unscaled time lets scrolling go on while the game's own time is slowed or stopped.
    const float deltaTime = Application::Current().Time().unscaledDeltaTime;
    const glm::vec2 offset = CalculateOffset(glm::vec2(0));
    if (!dragging && deltaTime > 0 && (offset != glm::vec2(0) || velocity != glm::vec2(0))) {
        glm::vec2 position = shown->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                // The target is the nearest resting place, so the spring takes over from inertia
                // as soon as an edge has been passed.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity,
                                            std::numeric_limits<float>::infinity(), deltaTime);
                if (std::abs(speed) < 1) speed = 0;
                velocity[axis] = speed;
            } else if (inertia) {
                // Raising to the power of deltaTime makes the slowdown independent of the frame
                // rate: at a rate of 0.25, half a second leaves half the speed, in however many
                // frames.
                velocity[axis] *= std::pow(decelerationRate, deltaTime);
                // Decay alone would never reach zero; below one unit a second the motion ends and
                // the block is no longer entered.
                if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
                position[axis] += velocity[axis] * deltaTime;
            } else {
                velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - shown->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia && deltaTime > 0) {
        const glm::vec2 measured = (shown->AnchoredPosition() - previousPosition) / deltaTime;
        // Blends towards the measured speed to even out jerky input: at 0.02 seconds a frame, a
        // steady 500 gives 100, then 180. Holding still measures zero, so a pause before release
        // takes the throw away.
        velocity += (measured - velocity) * std::min(deltaTime * 10, 1.0f);
    }
    if (!hasPrevious || viewBounds != previousView || contentBounds != previousContent ||
        shown->AnchoredPosition() != previousPosition) {
        const bool first = !hasPrevious;
        // Recorded before the event is raised, so a move made by a listener counts as a change in
        // the next frame. The speed above needs the old position, so this cannot come earlier.
        UpdatePrevious();
        UpdateScrollbars();
        if (!first) OnValueChanged.Raise(NormalizedPosition());
    }
}

void ScrollRect::UpdatePrevious() {
    previousView = viewBounds;
    previousContent = contentBounds;
    previousPosition = content ? content->AnchoredPosition() : glm::vec2(0);
    hasPrevious = true;
}

float ScrollRect::HorizontalNormalizedPosition() {
    UpdateBounds();
    if (contentBounds.size.x <= viewBounds.size.x) return viewBounds.Min().x > contentBounds.Min().x ? 1 : 0;
    // The hidden part left of the view over all that is hidden: with content 300 wide, a view of
    // 100 and 50 hidden on the left, 50 / 200 is 0.25. Content pulled past an edge gives values
    // outside 0 to 1.
    return (viewBounds.Min().x - contentBounds.Min().x) / (contentBounds.size.x - viewBounds.size.x);
}

float ScrollRect::VerticalNormalizedPosition() {
    UpdateBounds();
    if (contentBounds.size.y <= viewBounds.size.y) return viewBounds.Min().y > contentBounds.Min().y ? 1 : 0;
    // Measured from the bottom, so 0 shows the lower end and 1 the top.
    return (viewBounds.Min().y - contentBounds.Min().y) / (contentBounds.size.y - viewBounds.size.y);
}

glm::vec2 ScrollRect::NormalizedPosition() {
    return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

// Moves the content at once, but OnValueChanged waits for the next LateUpdate. value is not
// clamped, and NaN is refused because it would stick in the content's position.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    auto* shown = content.Get();
    if (!shown || std::isnan(value)) return;
    // Content filled in this same frame may not have its size yet, and the position depends on
    // that size.
    if (Application::HasCurrent()) UISystem::Of(Application::Current()).LayoutNow();
    UpdateBounds();
    const float hidden = contentBounds.size[axis] - viewBounds.size[axis];
    // With 200 hidden, a value of 0.25 puts the content's lower edge 50 below the view's.
    const float goalMin = viewBounds.Min()[axis] - value * hidden;
    const float move = goalMin - contentBounds.Min()[axis];
    if (std::abs(move) > 0.01f) {
        glm::vec2 position = shown->AnchoredPosition();
        // Content moves in its parent's units; the view's space may be scaled from them.
        const Node* parent = shown->Owner().Parent();
        float scale = 1;
        if (parent) {
            const glm::vec3 a = ViewRect().Owner().InverseTransformPoint(parent->TransformPoint({0, 0, 0}));
            glm::vec3 unit(0);
            unit[axis] = 1;
            const glm::vec3 b = ViewRect().Owner().InverseTransformPoint(parent->TransformPoint(unit));
            // The length of one parent unit as seen in the view: if it is 2, a move of -50 becomes
            // -25. A scale of zero skips the division.
            scale = b[axis] - a[axis];
        }
        if (scale != 0) position[axis] += move / scale;
        // Set directly, not through SetContentAnchoredPosition, so this also works on an axis that
        // is closed to dragging.
        shown->SetAnchoredPosition(position);
        velocity[axis] = 0;
        UpdateBounds();
    }
}

}  // namespace corvel::engine
