/*
 * Keeps a value from 0 to 1 in step with the anchors of a handle, and turns pointer positions back
 * into that value. The setters end in UpdateVisuals, which writes the anchors. Pointer events go
 * through TrackShare, which gives the place along the track, and then SetValue, so a drag raises
 * the same event as a call from code. OnPointerDown has to run before OnDrag, as it decides
 * whether the handle was taken and where.
 */
#include "engine/ui/controls/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace corvel::engine {

namespace {

float UnitClamp(float value) {
    // std::clamp would return NaN unchanged, since comparisons with it are false, so NaN is turned
    // into 0 first.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

void Scrollbar::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields.Optional("handleRect", handleRect);
    fields.Optional("direction", direction);
    fields.Optional("value", value);
    fields.Optional("size", size);
    fields.Optional("numberOfSteps", numberOfSteps);
}

float Scrollbar::Value() const {
    const float clamped = UnitClamp(value);
    if (numberOfSteps <= 1) return clamped;
    const float last = float(numberOfSteps - 1);
    // With 5 steps last is 4: 0.6 becomes 2.4, rounds to 2 and reads as 0.5. The stored value
    // stays 0.6.
    return std::nearbyint(clamped * last) / last;
}

void Scrollbar::Set(float v, bool notify) {
    const float before = Value();
    value = UnitClamp(v);
    UpdateVisuals();
    // Rounded values are compared, so a move within one step raises nothing. Listeners run after
    // the anchors are written.
    if (notify && Value() != before) OnValueChanged.Raise(Value());
}

void Scrollbar::SetSize(float v) {
    size = UnitClamp(v);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int v) {
    numberOfSteps = std::max(v, 0);
    Set(value, true);
}

void Scrollbar::SetDirection(ScrollbarDirection v) {
    direction = v;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* v) {
    handleRect = Ref<RectTransform>(v);
    UpdateVisuals();
}

int Scrollbar::Axis() const {
    return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0
                                                                                                        : 1;
}

bool Scrollbar::Reversed() const {
    return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    value = UnitClamp(value);
    size = UnitClamp(size);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    auto* handle = handleRect.Get();
    if (!handle) return;
    const int axis = Axis();
    const float start = Value() * (1 - UnitClamp(size));
    glm::vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
    // With value 0.25 and size 0.2, start is 0.25 * 0.8 = 0.2 and the handle covers 0.2 to 0.4;
    // reversed it covers 0.6 to 0.8.
    min[axis] = Reversed() ? 1 - start - size : start;
    max[axis] = min[axis] + UnitClamp(size);
    if (min != handle->AnchorMin() || max != handle->AnchorMax()) handle->SetAnchors(min, max);
}

RectTransform* Scrollbar::Track() const {
    // The handle's anchors are shares of its parent's rectangle, so pointer positions must be
    // measured against that same rectangle.
    if (auto* handle = handleRect.Get();
        handle && handle->Owner().Parent() && handle->Owner().Parent()->Rect())
        return handle->Owner().Parent()->Rect();
    return Owner().Rect();
}

std::optional<float> Scrollbar::TrackShare(glm::vec2 screenPoint) const {
    auto* track = Track();
    if (!track) return std::nullopt;
    const auto local = UISystem::Of(Application::Current()).ScreenPointToLocal(*track, screenPoint);
    if (!local) return std::nullopt;
    const int axis = Axis();
    const glm::vec4 rect = track->LocalRect();
    const float length = axis == 0 ? rect.z : rect.w;
    if (!(length > 0)) return std::nullopt;
    const float share = ((*local)[axis] - (axis == 0 ? rect.x : rect.y)) / length;
    // Not clamped: a point beyond the track gives a share below 0 or above 1, which Set limits
    // later.
    return Reversed() ? 1 - share : share;
}

void Scrollbar::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    draggingHandle = false;
    if (!IsInteractable()) return;
    const auto share = TrackShare(event.position);
    if (!share) return;
    const float start = Value() * (1 - size), end = start + size;
    if (*share >= start && *share <= end) {
        draggingHandle = true;
        grabOffset = *share - (start + end) / 2;
    } else {
        // One handle's length towards the press.
        SetValue(Value() + (*share < start ? -size : size));
    }
}

void Scrollbar::OnBeginDrag(PointerEventData& event) {}

void Scrollbar::OnDrag(PointerEventData& event) {
    if (!draggingHandle || !IsActiveAndEnabled() || !IsInteractable()) return;
    const auto share = TrackShare(event.position);
    const float free = 1 - size;
    // A handle as long as the track cannot move; nothing divides by its free length then.
    if (!share || !(free > 0)) return;
    // Undoes the placing in UpdateVisuals: with size 0.2, a grab 0.05 past the middle and the
    // pointer at 0.55, (0.55 - 0.05 - 0.1) / 0.8 gives 0.5.
    SetValue((*share - grabOffset - size / 2) / free);
}

}  // namespace corvel::engine
