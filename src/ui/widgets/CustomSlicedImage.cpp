/*
 * Draws a sprite as a grid of three by three quads and fits other rectangles to the area inside
 * its borders. OnPopulateMesh scales the sprite's borders through AdjustBorders and keeps the
 * result in adjustedBorders, which DriveRects reads on each LateUpdate. The driven rectangles thus
 * follow the borders of the last mesh built; until one is built the borders are zero and they
 * cover the whole image. Border vectors run left, bottom, right, top throughout.
 */
#include "ui/widgets/CustomSlicedImage.h"

#include <cmath>
#include <limits>

#include "engine/render/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/UIMesh.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace corvel {

void CustomSlicedImage::RectDriver::Describe(engine::Fields& fields) {
    fields.Optional("leftLerp", leftLerp);
    fields.Optional("rightLerp", rightLerp);
    fields.Optional("bottomLerp", bottomLerp);
    fields.Optional("topLerp", topLerp);
    fields.Optional("rectToDrive", rectToDrive);
}

void CustomSlicedImage::Describe(engine::Fields& fields) {
    Image::Describe(fields);
    fields.Optional("aspectsToMaintain", aspectsToMaintain);
    fields.Optional("drivenRects", drivenRects);
}

void CustomSlicedImage::SetMultiplier(float value) {
    // The test is put as value > 0 so that NaN also falls to the smallest positive multiplier.
    SetPixelsPerUnitMultiplier(value > 0 ? value : std::numeric_limits<float>::denorm_min());
}

void CustomSlicedImage::SetAspectsToMaintain(MaintainedAspect value) {
    aspectsToMaintain = value;
    SetVerticesDirty();
}

glm::vec4 CustomSlicedImage::AdjustBorders(glm::vec4 b, const engine::Rect& rect) const {
    enum { LEFT, BOTTOM, RIGHT, TOP };
    const glm::vec2 size = glm::abs(rect.Size());
    const glm::vec2 own = Rect().Size();
    // Carries the borders over from the image's own rectangle to the one being drawn; an own size
    // of 0 is skipped to avoid dividing by it.
    if (own.x != 0) b[LEFT] *= size.x / own.x, b[RIGHT] *= size.x / own.x;
    if (own.y != 0) b[BOTTOM] *= size.y / own.y, b[TOP] *= size.y / own.y;

    const glm::vec4 original = b;
    const auto* sprite = ActiveSprite();
    const float perUnit = PixelsPerUnit();
    const std::int32_t flags[4] = {1, 2, 4, 8};
    for (int side = 0; side < 4 && sprite; ++side) {
        if (!IsAspectToBeMaintained(flags[side]) || b[side] == 0) continue;
        // Left and right borders run along the height; bottom and top along the width.
        const int along = side % 2 == 0 ? 1 : 0;
        const float spriteSize = sprite->Area().Size()[along] / perUnit;
        // Scales the border so that its share of the drawn length equals its share of the
        // sprite's. A left border of 10 on a sprite 100 tall, drawn 200 tall, gives k = (10 / 100)
        // / (10 / 200) = 2, so it becomes 20.
        const float k = (original[side] / spriteSize) / (b[side] / size[along]);
        // A sprite length of 0 makes k infinite and a drawn length of 0 makes it 0; neither may
        // reach the borders.
        if (!std::isfinite(k) || k == 0) continue;
        const int opposite = (side + 2) % 4;
        b[side] *= k;
        b[(side + 1) % 4] *= k;
        b[(side + 3) % 4] *= k;
        // The two neighbouring borders have already grown with this one; the opposite border joins
        // in only if it is flagged itself. When the loop reaches that side, its k comes out as 1,
        // so it is not scaled twice.
        if (IsAspectToBeMaintained(flags[opposite])) b[opposite] *= k;
    }
    // Shrinks opposite borders that would overlap, keeping their proportion: 30 and 10 across a
    // size of 20 become 15 and 5.
    for (int axis = 0; axis < 2; ++axis) {
        const float sum = b[axis] + b[axis + 2];
        if (sum != 0 && sum > size[axis]) {
            b[axis] *= size[axis] / sum;
            b[axis + 2] *= size[axis] / sum;
        }
    }
    return b;
}

void CustomSlicedImage::OnPopulateMesh(engine::UIMesh& mesh) {
    mesh.Clear();
    const auto* sprite = ActiveSprite();
    const engine::Rect outer = sprite ? sprite->OuterUv() : engine::Rect{{0, 0}, {0, 0}};
    const engine::Rect inner = sprite ? sprite->InnerUv() : engine::Rect{{0, 0}, {0, 0}};
    const engine::SpriteBorders padding = sprite ? sprite->Padding() : engine::SpriteBorders{};
    const engine::SpriteBorders border = sprite ? sprite->Border() : engine::SpriteBorders{};
    const engine::Rect r = GetPixelAdjustedRect();
    const float p = PixelsPerUnit();
    adjustedBorders = AdjustBorders(glm::vec4(border.left, border.bottom, border.right, border.top) / p, r);
    const glm::vec4 pad = glm::vec4(padding.left, padding.bottom, padding.right, padding.top) / p;
    const glm::vec2 size = r.Size();
    // The four edges of the columns: a rectangle from 0 to 100 with borders of 10 and 20 and no
    // padding gives 0, 10, 80, 100. Padding moves only the two outer edges inwards.
    const float xs[4] = {r.min.x + pad[0], r.min.x + adjustedBorders[0],
                         r.min.x + size.x - adjustedBorders[2], r.min.x + size.x - pad[2]};
    const float ys[4] = {r.min.y + pad[1], r.min.y + adjustedBorders[1],
                         r.min.y + size.y - adjustedBorders[3], r.min.y + size.y - pad[3]};
    const float us[4] = {outer.min.x, inner.min.x, inner.max.x, outer.max.x};
    const float vs[4] = {outer.min.y, inner.min.y, inner.max.y, outer.max.y};
    const engine::Color colour = VertexColor();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1 && !FillCenter()) continue;
            mesh.AddQuad({{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {{us[i], vs[j]}, {us[i + 1], vs[j + 1]}},
                         colour);
        }
    }
}

void CustomSlicedImage::DriveRects() {
    if (!OwnerOrNull() || !Owner().Rect()) return;
    const auto corners = Rect().GetWorldCorners();
    for (auto& driver : drivenRects) {
        auto* target = driver.rectToDrive.Get();
        if (!target) continue;
        engine::Node& node = target->Owner();
        // The target first takes the image's position and rotation, so that the corners converted
        // below come out in the target's own units, along its own axes.
        node.SetWorldPosition(Owner().WorldPosition());
        node.SetLocalScale({1, 1, 1});
        node.SetWorldRotation(Owner().WorldRotation());
        const glm::vec3 origin = node.InverseTransformPoint(corners.bottomLeft);
        const float W = glm::length(node.InverseTransformPoint(corners.bottomRight) - origin);
        const float H = glm::length(node.InverseTransformPoint(corners.topLeft) - origin);
        const float L = adjustedBorders[0] * driver.leftLerp, R = adjustedBorders[2] * driver.rightLerp;
        const float B = adjustedBorders[1] * driver.bottomLerp, T = adjustedBorders[3] * driver.topLerp;
        const glm::vec2 size{W - L - R, H - B - T};
        // The pivot is the point of the driven rectangle that lies over the image's middle. With W
        // = 100, L = 10 and R = 30 the width is 60 and the pivot (50 - 10) / 60, about 0.67.
        const glm::vec2 pivot{size.x != 0 ? (W / 2 - L) / size.x : 0.5f,
                              size.y != 0 ? (H / 2 - B) / size.y : 0.5f};
        if (target->Pivot() == pivot && target->Size() == size) continue;  // Nothing moved: no layout.
        target->SetPivot(pivot);
        target->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x);
        target->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y);
        // Placed again after the pivot and size have changed, so that the new pivot ends on the
        // image's position.
        node.SetWorldPosition(Owner().WorldPosition());
        engine::LayoutRebuilder::MarkLayoutForRebuild(*target);
    }
}

}  // namespace corvel
