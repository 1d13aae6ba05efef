#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {

/// Sides of a nine-slice whose borders keep the sprite's proportions.
CORVEL_ENUM(MaintainedAspect, std::int32_t, None = 0, Left = 1, Bottom = 2, LeftAndBottom = 3, Right = 4,
            LeftAndRight = 5, Top = 8, TopAndBottom = 10)

/// An image that always draws its sprite as nine slices, with borders that may keep their aspect, and
/// that sizes child rectangles to its inner area (a content area inside a decorated frame).
class CustomSlicedImage final : public engine::Image {
public:
    /// How far into each border a driven rectangle is inset: 0 at the image's edge, 1 at the border's
    /// inner edge.
    struct RectDriver {
        float leftLerp = 1, rightLerp = 1, bottomLerp = 1, topLerp = 1;
        engine::Ref<engine::RectTransform> rectToDrive;
        void Describe(engine::Fields& fields);
    };

    void Describe(engine::Fields& fields) override;

    /// Zero or less is stored as the smallest positive multiplier.
    void SetMultiplier(float value);
    bool IsAspectToBeMaintained(std::int32_t aspects) const {
        return (static_cast<std::int32_t>(aspectsToMaintain) & aspects) != 0;
    }
    void SetAspectsToMaintain(MaintainedAspect value);
    /// Left, bottom, right, top, in local units, as last drawn.
    const glm::vec4& AdjustedBorders() const { return adjustedBorders; }
    /// Sizes the driven rectangles to the inner area now.
    void DriveRects();

protected:
    void OnPopulateMesh(engine::UIMesh& mesh) override;
    void LateUpdate() override { DriveRects(); }

private:
    glm::vec4 AdjustBorders(glm::vec4 border, const engine::Rect& rect) const;

    MaintainedAspect aspectsToMaintain = MaintainedAspect::None;
    glm::vec4 adjustedBorders{0};
    std::vector<RectDriver> drivenRects;
};

}  // namespace corvel
