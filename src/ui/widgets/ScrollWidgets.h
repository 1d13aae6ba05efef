#pragma once

#include <array>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/ui/controls/ScrollRect.h"

namespace corvel {

/// A vertical scroll view that stays at the bottom while content arrives, as chat and logs need, until
/// the player scrolls away from the bottom; coming back to it locks it again.
class BottomLockingScrollRect final : public engine::ScrollRect {
public:
    void Describe(engine::Fields& fields) override;

    bool LockedToBottom() const { return lockedToBottom; }
    bool SmallContent() const { return smallContent; }
    float MaxVerticalTravelDistance() const { return maxVerticalTravelDistance; }

    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnEndDrag(engine::PointerEventData& event) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void FollowBottom();
    void UpdateLock();

    bool lockedToBottom = true;
    bool smallContent = false;
    bool isDragging = false;
    float maxVerticalTravelDistance = 0;
    float startHeight = 0;
};

/// Marks a rectangle (over a face, say) where dialogue text must not go, and gives its corners in another
/// object's space.
class TextUnsafeRegion final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void SetCorners(glm::vec2 low, glm::vec2 high) {
        min = low;
        max = high;
    }
    /// (min.x, min.y), (min.x, max.y), (max.x, max.y), (max.x, min.y).
    std::array<glm::vec2, 4> GetCorners() const;
    std::array<glm::vec3, 4> GetCornersInLocalSpaceOf(const engine::Node& local) const;

private:
    glm::vec2 min{0};
    glm::vec2 max{0};
};

/// Places a pop-up at a world point by a chosen point of its own rectangle, and pushes it back inside
/// its canvas where it would stick out (centring it on an axis where it is larger than the canvas).
class KeepOnCanvas final : public engine::Component {
public:
    struct GoalPosition {
        glm::vec2 WorldPosition{0};
        glm::vec2 Anchoring{0.5f};
    };

    bool NeedsRect() const override { return true; }
    void Setup(glm::vec2 worldPosition, glm::vec2 anchoring);
    void UpdatePosition();

protected:
    void OnEnable() override { UpdatePosition(); }
    void OnRectSizeChanged() override { UpdatePosition(); }

private:
    std::optional<GoalPosition> goal;
    bool updating = false;
};

}  // namespace corvel
