#pragma once

#include "engine/core/Event.h"
#include "engine/ui/controls/Selectable.h"

namespace corvel::engine {

class RectTransform;

CORVEL_ENUM(ScrollbarDirection, std::int32_t, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

/// A bar with a handle whose length is the visible share of what it scrolls and whose place is the
/// position, from 0 to 1 in the bar's direction. Dragging the handle moves it with the pointer; pressing the
/// track beside it moves one handle's length towards the press. A scroll view keeps its bars in step.
class Scrollbar : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    Event<float> OnValueChanged;

    void Describe(Fields& fields) override;

    /// With steps, rounded to the nearest of that many evenly spaced values.
    float Value() const;
    /// Raises OnValueChanged when the value changes.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    /// The handle's length as a share of the track's.
    float Size() const { return size; }
    void SetSize(float value);
    /// 0 or 1 for a continuous bar, else the number of values it stops at.
    int NumberOfSteps() const { return numberOfSteps; }
    void SetNumberOfSteps(int value);
    ScrollbarDirection Direction() const { return direction; }
    void SetDirection(ScrollbarDirection value);
    RectTransform* HandleRect() const { return handleRect.Get(); }
    void SetHandleRect(RectTransform* value);

    void OnPointerDown(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnRectSizeChanged() override { UpdateVisuals(); }

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    int Axis() const;
    bool Reversed() const;
    RectTransform* Track() const;
    /// The point along the track from its start in the bar's direction, as a share of its length.
    std::optional<float> TrackShare(glm::vec2 screenPoint) const;

    float value = 0;
    float size = 0.2f;
    int numberOfSteps = 0;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    Ref<RectTransform> handleRect;
    float grabOffset = 0;  // Where the handle was taken, from its middle, as a share of the track.
    bool draggingHandle = false;
};

}  // namespace corvel::engine
