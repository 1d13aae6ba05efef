/*
 * Turns a sprite and a local rectangle into textured quads on the given draw list. Each shape
 * pairs positions in the rectangle with coordinates from the sprite's outer and inner areas, and a
 * sliced sprite without borders falls back to the simple quad.
 */
#include "engine/render/SpriteMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"

namespace corvel::engine::SpriteMesh {

void Simple(DrawList& list, const ScreenProjection& projection, const Sprite& sprite, const Rect& local,
            const Color& color) {
    list.AddRect(projection, local, sprite.OuterUv(), color);
}

void Sliced(DrawList& list, const ScreenProjection& projection, const Sprite& sprite, const Rect& local,
            const Color& color, float unitsPerPixel, bool fillCentre) {
    const auto& border = sprite.Border();
    if (!border.Any()) {
        Simple(list, projection, sprite, local, color);
        return;
    }
    glm::vec2 low{border.left * unitsPerPixel, border.bottom * unitsPerPixel};
    glm::vec2 high{border.right * unitsPerPixel, border.top * unitsPerPixel};
    const auto size = glm::abs(local.Size());
    for (int axis = 0; axis < 2; ++axis) {
        // Each axis shrinks by itself: borders of 3 and 1 on a side 2 long are halved to 1.5 and
        // 0.5, so they meet without overlapping.
        const float sum = low[axis] + high[axis];
        if (sum > size[axis] && sum > 0) {
            const float shrink = size[axis] / sum;
            low[axis] *= shrink;
            high[axis] *= shrink;
        }
    }
    const auto outer = sprite.OuterUv();
    const auto inner = sprite.InnerUv();
    // Four cuts an axis bound three bands, and the same index in the position and coordinate
    // arrays is the same cut.
    const float xs[4] = {local.min.x, local.min.x + low.x, local.max.x - high.x, local.max.x};
    const float ys[4] = {local.min.y, local.min.y + low.y, local.max.y - high.y, local.max.y};
    const float us[4] = {outer.min.x, inner.min.x, inner.max.x, outer.max.x};
    const float vs[4] = {outer.min.y, inner.min.y, inner.max.y, outer.max.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCentre) continue;
            const Rect piece{{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}};
            // A missing border or a squeezed centre gives an empty band, which needs no quad.
            if (piece.Width() <= 0 || piece.Height() <= 0) continue;
            list.AddRect(projection, piece, {{us[column], vs[row]}, {us[column + 1], vs[row + 1]}}, color);
        }
    }
}

void FilledHorizontally(DrawList& list, const ScreenProjection& projection, const Sprite& sprite,
                        const Rect& local, const Color& color, float amount) {
    if (!(amount > 0)) return;  // NaN and nothing draw nothing.
    amount = std::min(amount, 1.0f);
    const auto uv = sprite.OuterUv();
    // Position and coordinate are cut by the same share, so the picture is cropped, not squeezed:
    // 0.25 of a width of 4 shows its first quarter over 1 unit.
    const Rect part{local.min, {local.min.x + local.Width() * amount, local.max.y}};
    const Rect partUv{uv.min, {uv.min.x + uv.Width() * amount, uv.max.y}};
    list.AddRect(projection, part, partUv, color);
}

}  // namespace corvel::engine::SpriteMesh
