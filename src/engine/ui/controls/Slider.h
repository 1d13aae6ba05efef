#pragma once

#include "engine/core/Event.h"
#include "engine/ui/controls/Selectable.h"

namespace corvel::engine {

class RectTransform;

CORVEL_ENUM(SliderDirection, std::int32_t, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

/// A value between a minimum and a maximum, set by pressing or dragging along the slider, shown by a fill
/// rectangle that grows to the value and a handle that sits at it. With whole numbers the value rounds
/// half to even.
class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    Event<float> OnValueChanged;

    void Describe(Fields& fields) override;

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool value);
    SliderDirection Direction() const { return direction; }
    void SetDirection(SliderDirection value);

    float Value() const;
    /// Raises OnValueChanged when the value changes.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    /// 0 at the minimum, 1 at the maximum; 0 when the two are equal.
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    RectTransform* FillRect() const { return fillRect.Get(); }
    void SetFillRect(RectTransform* value);
    RectTransform* HandleRect() const { return handleRect.Get(); }
    void SetHandleRect(RectTransform* value);

    void OnPointerDown(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override {}
    void OnDrag(PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnRectSizeChanged() override { UpdateVisuals(); }

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(glm::vec2 screenPoint);
    int Axis() const;
    bool Reversed() const;

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
};

}  // namespace corvel::engine
