#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace corvel::engine {

class RectTransform;
class Scrollbar;

CORVEL_ENUM(MovementType, std::int32_t, Unrestricted, Elastic, Clamped)

/// A box by its centre and size, in a rectangle's local space.
struct Bounds2D {
    glm::vec2 center{0};
    glm::vec2 size{0};
    glm::vec2 Min() const { return center - size * 0.5f; }
    glm::vec2 Max() const { return center + size * 0.5f; }
    bool operator==(const Bounds2D&) const = default;
};

/// Moves damped towards a goal as a critically damped spring: the current velocity is carried in and out,
/// smoothTime is about the time it takes, and deltaTime the step. Returns the new value.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

/// A view of content larger than itself: dragging, the wheel and code move the content inside the viewport,
/// with inertia after a drag and an elastic (or clamped) stop at the edges. Positions are normalised per
/// axis: horizontally 0 shows the left end, vertically 0 shows the bottom. Subclasses hook the drags and
/// the late step, which do the moving.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    /// How far a notch of the wheel moves the content unless the scene says otherwise: a line of body text
    /// with the space between lines, in canvas units.
    static constexpr float LINE = 32;

    Event<glm::vec2> OnValueChanged;

    void Describe(Fields& fields) override;
    bool NeedsRect() const override { return true; }

    RectTransform* Content() const { return content.Get(); }
    void SetContent(RectTransform* value);
    /// The viewport, or the scroll view's own rectangle without one.
    RectTransform& ViewRect() const;
    void SetViewport(RectTransform* value);
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool value) { horizontal = value; }
    bool Vertical() const { return vertical; }
    void SetVertical(bool value) { vertical = value; }
    MovementType Movement() const { return movementType; }
    void SetMovement(MovementType value) { movementType = value; }
    float Elasticity() const { return elasticity; }
    void SetElasticity(float value) { elasticity = value; }
    bool Inertia() const { return inertia; }
    void SetInertia(bool value) { inertia = value; }
    float DecelerationRate() const { return decelerationRate; }
    float ScrollSensitivity() const { return scrollSensitivity; }
    void SetScrollSensitivity(float value) { scrollSensitivity = value; }
    glm::vec2 Velocity() const { return velocity; }
    void SetVelocity(glm::vec2 value) { velocity = value; }
    void StopMovement() { velocity = glm::vec2(0); }
    /// The bars that show and set the position; either may be absent.
    Scrollbar* HorizontalScrollbar() const { return horizontalScrollbar.Get(); }
    Scrollbar* VerticalScrollbar() const { return verticalScrollbar.Get(); }
    bool Dragging() const { return dragging; }

    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(glm::vec2 value);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

    /// Measures the viewport and the content again; the content box in the viewport's space.
    void UpdateBounds();
    const Bounds2D& ViewBounds() const { return viewBounds; }
    const Bounds2D& ContentBounds() const { return contentBounds; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    virtual void SetContentAnchoredPosition(glm::vec2 position);
    void SetNormalizedPosition(float value, int axis);
    /// How far the content must move to be back inside its limits after moving by delta.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;

private:
    std::optional<glm::vec2> LocalCursor(glm::vec2 screenPoint) const;
    void UpdatePrevious();
    void UpdateScrollbars();
    void ScrollToHorizontalBar(float value);
    void ScrollToVerticalBar(float value);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = LINE;

    glm::vec2 velocity{0};
    bool dragging = false;
    glm::vec2 pointerStart{0};
    glm::vec2 contentStart{0};
    Bounds2D viewBounds, contentBounds;
    Bounds2D previousView, previousContent;
    glm::vec2 previousPosition{0};
    bool hasPrevious = false;
    /// The bars are heard while the view is enabled.
    Lifetime whileEnabled;
};

}  // namespace corvel::engine
