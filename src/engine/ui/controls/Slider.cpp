/*
 * Turns presses and drags along a track into a value, and shows that value by moving anchors.
 * Pointer events pass through UpdateDrag, which finds the fraction of the track, to
 * SetNormalizedValue and on to Set, which clamps, stores, redraws and raises OnValueChanged. A
 * change to the range or the rounding runs Set on the stored value again. The visuals are derived
 * from the stored value through NormalizedValue, so they follow code and pointer alike.
 */
#include "engine/ui/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace corvel::engine {

void Slider::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields.Optional("minValue", minValue);
    fields.Optional("maxValue", maxValue);
    fields.Optional("wholeNumbers", wholeNumbers);
    fields.Optional("value", value);
    fields.Optional("direction", direction);
    fields.Optional("fillRect", fillRect);
    fields.Optional("handleRect", handleRect);
}

void Slider::SetMinValue(float v) {
    minValue = v;
    // Clamps the stored value to the new range, raising the event if it moves. Set returns early
    // when it does not, yet its place in the range has shifted, hence the UpdateVisuals below: 5
    // in 0..10 sits at 0.5, but at 1/6 once the minimum is 4.
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers = v;
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection v) {
    direction = v;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* v) {
    fillRect = Ref<RectTransform>(v);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* v) {
    handleRect = Ref<RectTransform>(v);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // The bounds may be given in reverse, and std::clamp needs low <= high. NaN would pass through
    // the clamp, so it becomes the low bound.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    float clamped = std::isnan(v) ? low : std::clamp(v, low, high);
    if (wholeNumbers) clamped = std::nearbyint(clamped);
    return clamped;
}

float Slider::Value() const {
    return wholeNumbers ? std::nearbyint(value) : value;
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    // Compared after clamping, so pushing past an end already reached raises nothing: 12 in 0..10
    // stops here when the value is 10.
    if (clamped == value) return;
    value = clamped;
    UpdateVisuals();
    if (notify) OnValueChanged.Raise(value);
}

float Slider::NormalizedValue() const {
    if (minValue == maxValue) return 0;  // Never 0/0.
    // Reversed bounds work because both signs flip: from 10 to 0, the value 7.5 gives -2.5 / -10 =
    // 0.25.
    return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f));
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The described fields may hold a value outside the range; it is corrected without telling
    // listeners.
    Set(value, false);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float amount = NormalizedValue();
    if (auto* fill = fillRect.Get()) {
        glm::vec2 min = fill->AnchorMin(), max = fill->AnchorMax();
        // Reversed directions measure from the far end: an amount of 0.25 fills 0.75..1 and puts
        // the handle at 0.75. The other axis keeps its anchors.
        min[axis] = Reversed() ? 1 - amount : 0;
        max[axis] = Reversed() ? 1 : amount;
        if (min != fill->AnchorMin() || max != fill->AnchorMax()) fill->SetAnchors(min, max);
    }
    if (auto* handle = handleRect.Get()) {
        glm::vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
        min[axis] = max[axis] = Reversed() ? 1 - amount : amount;
        if (min != handle->AnchorMin() || max != handle->AnchorMax()) handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(glm::vec2 screenPoint) {
    // The track is the parent of the fill (or the handle), or the slider itself.
    RectTransform* track = nullptr;
    // Anchors are fractions of the parent's rectangle, so the pointer is measured against that
    // same parent.
    for (auto* part : {fillRect.Get(), handleRect.Get()})
        if (part && part->Owner().Parent() && part->Owner().Parent()->Rect()) {
            track = part->Owner().Parent()->Rect();
            break;
        }
    if (!track) track = Owner().Rect();
    if (!track) return;
    const auto local = UISystem::Of(Application::Current()).ScreenPointToLocal(*track, screenPoint);
    if (!local) return;
    const int axis = Axis();
    const glm::vec4 rect = track->LocalRect();
    const float length = axis == 0 ? rect.z : rect.w;
    // Written this way round so that NaN is refused along with zero and negative lengths.
    if (!(length > 0)) return;
    float amount = std::clamp(((*local)[axis] - (axis == 0 ? rect.x : rect.y)) / length, 0.0f, 1.0f);
    // A local x of -50 on a track that starts at -100 and is 200 long gives 0.25, or 0.75 from
    // right to left; UpdateVisuals mirrors it back, so the handle lands under the pointer.
    if (Reversed()) amount = 1 - amount;
    SetNormalizedValue(amount);
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) UpdateDrag(event.position);
}

void Slider::OnDrag(PointerEventData& event) {
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(event.position);
}

}  // namespace corvel::engine
