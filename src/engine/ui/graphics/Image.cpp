/*
 * Fills the mesh of a graphic with a sprite or a bare texture. For Image, OnPopulateMesh picks a
 * layout by type: one quad, a grid of up to nine that keeps the borders' size, or a quad cut to a
 * fill amount. Sizes in sprite pixels become canvas units through PixelsPerUnit, which the
 * preferred sizes share with the sliced grid. Setters mark the mesh stale, and the layout as well
 * where the preferred size may change. RawImage has no sprite and cuts its quad into pieces so
 * that the texture can repeat.
 */
#include "engine/ui/graphics/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"

namespace corvel::engine {

void Image::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields.Optional("sprite", sprite);
    fields.Optional("type", type);
    fields.Optional("preserveAspect", preserveAspect);
    fields.Optional("cropToParent", cropToParent);
    fields.Optional("fillCenter", fillCenter);
    fields.Optional("fillMethod", fillMethod);
    fields.Optional("fillOrigin", fillOrigin);
    fields.Optional("fillAmount", fillAmount);
    fields.Optional("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

void Image::SetSprite(std::shared_ptr<Sprite> value) {
    // Both are compared because the described field can point at the sprite while nothing here
    // holds it; setting that same sprite then still takes hold of it.
    if (value.get() == sprite.Get() && value == spriteHold) return;
    spriteHold = std::move(value);
    sprite = Ref<Sprite>(spriteHold);
    SetAllDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> value) {
    if (value.get() == overrideSprite.Get()) return;
    overrideHold = std::move(value);
    overrideSprite = Ref<Sprite>(overrideHold);
    SetAllDirty();
}

Sprite* Image::ActiveSprite() const {
    // The override wins for as long as it is set and alive; clearing it brings back the ordinary
    // sprite, which it leaves untouched.
    if (auto* shown = overrideSprite.Get()) return shown;
    return sprite.Get();
}

void Image::SetType(ImageType value) {
    if (value == type) return;
    type = value;
    // The preferred size depends on the type, so the layout is marked along with the mesh.
    SetAllDirty();
}

void Image::SetPreserveAspect(bool value) {
    if (value == preserveAspect) return;
    preserveAspect = value;
    // The preferred size does not read this flag, so the mesh alone is marked.
    SetVerticesDirty();
}

void Image::SetCropToParent(bool value) {
    if (value == cropToParent) return;
    cropToParent = value;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool value) {
    if (value == fillCenter) return;
    fillCenter = value;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod value) {
    if (value == fillMethod) return;
    fillMethod = value;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int value) {
    if (value == fillOrigin) return;
    fillOrigin = value;
    SetVerticesDirty();
}

void Image::SetFillAmount(float value) {
    if (value == fillAmount) return;
    // Stored as given; Filled limits it when it builds the quad.
    fillAmount = value;
    SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float value) {
    // Zero and negative values become the smallest positive normal float, because PixelsPerUnit is
    // used as a divisor.
    value = std::max(value, std::numeric_limits<float>::min());
    if (value == pixelsPerUnitMultiplier) return;
    pixelsPerUnitMultiplier = value;
    SetAllDirty();
}

float Image::PixelsPerUnit() const {
    const Sprite* active = ActiveSprite();
    const float spritePixels = active ? active->PixelsPerUnit() : Sprite::DEFAULT_PIXELS_PER_UNIT;
    const Canvas* canvas = GetCanvas();
    const float reference = canvas ? canvas->ReferencePixelsPerUnit() : Canvas::REFERENCE_PIXELS_PER_UNIT;
    // Gives sprite pixels per canvas unit: a sprite at 200 on a canvas at 100 with a multiplier of
    // 1 yields 2, so 64 pixels span 32 units. The constants stand in when there is no sprite or no
    // canvas.
    return spritePixels / reference * pixelsPerUnitMultiplier;
}

engine::Rect Image::GetPixelAdjustedRect() const {
    const glm::vec4 rect = Rect().LocalRect();
    // Turns position and size into two corners, without any rounding.
    return {{rect.x, rect.y}, {rect.x + rect.z, rect.y + rect.w}};
}

void Image::SetNativeSize() {
    const Sprite* active = ActiveSprite();
    if (!active) return;
    // Uses the whole sprite area whatever the type, so a sliced image gets its full picture size
    // here and not the sum of its borders.
    const glm::vec2 size = active->Area().Size() / PixelsPerUnit();
    Rect().SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    Rect().SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

std::shared_ptr<Texture> Image::MainTexture() const {
    const Sprite* active = ActiveSprite();
    // Without a sprite the texture is null, and the quad is drawn in plain colour.
    return active ? active->SourceTexture() : nullptr;
}

float Image::PreferredWidth() const {
    const Sprite* active = ActiveSprite();
    if (!active) return 0;
    // A sliced picture can shrink until its borders meet, so they alone make up its preferred
    // width: 10 and 10 pixels at 2 per unit ask for 10 units.
    if (type == ImageType::Sliced) return (active->Border().left + active->Border().right) / PixelsPerUnit();
    return active->Area().Width() / PixelsPerUnit();
}

float Image::PreferredHeight() const {
    const Sprite* active = ActiveSprite();
    if (!active) return 0;
    if (type == ImageType::Sliced) return (active->Border().bottom + active->Border().top) / PixelsPerUnit();
    return active->Area().Height() / PixelsPerUnit();
}

void Image::OnPopulateMesh(UIMesh& mesh) {
    const Sprite* active = ActiveSprite();
    const engine::Rect rect = GetPixelAdjustedRect();
    switch (type) {
        case ImageType::Sliced:
            // With no border there is nothing to slice, so the sprite is drawn as one quad, which
            // also honours preserveAspect and cropToParent.
            if (active && active->Border().Any()) {
                Sliced(mesh, *active, rect);
                return;
            }
            Simple(mesh, active, rect);
            return;
        case ImageType::Filled:
            Filled(mesh, active, rect);
            return;
        default:
            Simple(mesh, active, rect);
            return;
    }
}

void Image::Simple(UIMesh& mesh, const Sprite* active, const engine::Rect& rect) const {
    engine::Rect area = rect;
    // The height checks keep both ratios below from dividing by zero.
    if (preserveAspect && active && active->Area().Height() > 0 && rect.Height() != 0) {
        const float spriteRatio = active->Area().Width() / active->Area().Height();
        const float rectRatio = rect.Width() / rect.Height();
        const glm::vec2 pivot = Rect().Pivot();
        glm::vec2 size = rect.Size();
        // The side that fits is kept and the other shortened. A square sprite in a 200 by 100
        // rectangle has ratio 1 against 2, so the width becomes 100; a pivot of 0.5 then moves the
        // left edge in by 50, and a pivot of 0 leaves it in place.
        if (spriteRatio > rectRatio)
            size.y = size.x / spriteRatio;
        else
            size.x = size.y * spriteRatio;
        // Shrink towards the pivot, as the rectangle would if it had the sprite's shape.
        area.min = rect.min + (rect.Size() - size) * pivot;
        area.max = area.min + size;
    }
    engine::Rect uv = active ? active->OuterUv() : engine::Rect{{0, 0}, {1, 1}};
    if (const auto parent = cropToParent ? ParentRect() : std::nullopt) {
        const engine::Rect shown = area.Intersect(*parent);
        // Nothing in view adds no quad. The test on area also guards the divisions by its size
        // below.
        if (shown.Empty() || area.Empty()) return;
        // The texture coordinates of the part shown, in the same proportion as its place.
        const glm::vec2 from = (shown.min - area.min) / area.Size(),
                        to = (shown.max - area.min) / area.Size();
        // Cuts the texture by the same share as the quad, so the picture is cropped and not
        // squeezed: an area of 0..100 shown from 25 on starts a quarter of the way into its
        // texture range.
        uv = {uv.min + uv.Size() * from, uv.min + uv.Size() * to};
        area = shown;
    }
    mesh.AddQuad(area, uv, VertexColor());
}

std::optional<engine::Rect> Image::ParentRect() const {
    const Node* parent = Owner().Parent();
    const RectTransform* parentRect = parent ? parent->Rect() : nullptr;
    if (!parentRect) return std::nullopt;
    const glm::vec4 local = parentRect->LocalRect();
    // Takes the parent's corners through world space into this node's space, so that the position
    // and scale between the two are accounted for.
    const glm::vec3 low = Owner().InverseTransformPoint(parent->TransformPoint({local.x, local.y, 0}));
    const glm::vec3 high =
        Owner().InverseTransformPoint(parent->TransformPoint({local.x + local.z, local.y + local.w, 0}));
    const glm::vec3 across =
        Owner().InverseTransformPoint(parent->TransformPoint({local.x + local.z, local.y, 0}));
    // Turned apart, the parent's rectangle is no rectangle here: the picture is drawn whole.
    constexpr float SLACK = 1e-3f;
    // The third corner, at the parent's lower right, shares its y with low and its x with high
    // while the axes line up. A quarter turn breaks this and gives no rectangle.
    if (std::abs(across.y - low.y) > SLACK || std::abs(across.x - high.x) > SLACK) return std::nullopt;
    // A half turn or a negative scale passes the test above but swaps the corners, so they are
    // sorted here.
    return engine::Rect{glm::min(glm::vec2(low), glm::vec2(high)), glm::max(glm::vec2(low), glm::vec2(high))};
}

void Image::Sliced(UIMesh& mesh, const Sprite& active, const engine::Rect& rect) const {
    const float perUnit = PixelsPerUnit();
    const auto& border = active.Border();
    const auto& padding = active.Padding();
    glm::vec2 low{border.left / perUnit, border.bottom / perUnit};
    glm::vec2 high{border.right / perUnit, border.top / perUnit};
    const glm::vec2 size = glm::abs(rect.Size());
    for (int axis = 0; axis < 2; ++axis) {
        const float sum = low[axis] + high[axis];
        // Borders wider than the rectangle shrink in proportion instead of overlapping: 20 and 20
        // in a width of 30 are scaled by 0.75 to 15 each, which leaves no middle.
        if (sum > size[axis] && sum > 0) {
            low[axis] *= size[axis] / sum;
            high[axis] *= size[axis] / sum;
        }
    }
    const glm::vec2 padLow{padding.left / perUnit, padding.bottom / perUnit};
    const glm::vec2 padHigh{padding.right / perUnit, padding.top / perUnit};
    const engine::Rect outer = active.OuterUv();
    const engine::Rect inner = active.InnerUv();
    // Four grid lines per axis, matched by index with the texture lines in us and vs. The outer
    // lines move in by the padding while the inner ones are measured from the rectangle's edge, so
    // a border of 10 with a padding of 2 gives a first column from 2 to 10.
    const float xs[4] = {rect.min.x + padLow.x, rect.min.x + low.x, rect.max.x - high.x,
                         rect.max.x - padHigh.x};
    const float ys[4] = {rect.min.y + padLow.y, rect.min.y + low.y, rect.max.y - high.y,
                         rect.max.y - padHigh.y};
    const float us[4] = {outer.min.x, inner.min.x, inner.max.x, outer.max.x};
    const float vs[4] = {outer.min.y, inner.min.y, inner.max.y, outer.max.y};
    const Color colour = VertexColor();
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // Leaves out the middle cell alone, so the frame is drawn and its inside stays open.
            if (column == 1 && row == 1 && !fillCenter) continue;
            // Skips cells with no extent, such as a middle closed by shrunken borders, or a border
            // no wider than its padding.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            mesh.AddQuad({{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}},
                         {{us[column], vs[row]}, {us[column + 1], vs[row + 1]}}, colour);
        }
    }
}

void Image::Filled(UIMesh& mesh, const Sprite* active, const engine::Rect& rect) const {
    // A fill of no number (0/0 upstream) draws nothing, like an empty one.
    if (!(fillAmount > 0)) return;
    // Amounts above 1 count as full, so the quad does not grow past the rectangle.
    const float amount = std::min(fillAmount, 1.0f);
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    // An origin of 1 fills from the right or the top; other values fill from the left or the
    // bottom.
    const bool fromEnd = fillOrigin == 1;
    engine::Rect part = rect;
    engine::Rect uv = active ? active->OuterUv() : engine::Rect{{0, 0}, {1, 1}};
    const float cut = rect.Size()[axis] * amount;
    const float uvCut = uv.Size()[axis] * amount;
    if (fromEnd) {
        // Place and texture are cut by the same share, so the picture is uncovered and not
        // stretched. At 0.25 from the end, a rectangle 0..200 wide shows 150..200 with the last
        // quarter of the texture.
        part.min[axis] = rect.max[axis] - cut;
        uv.min[axis] = uv.max[axis] - uvCut;
    } else {
        part.max[axis] = rect.min[axis] + cut;
        uv.max[axis] = uv.min[axis] + uvCut;
    }
    mesh.AddQuad(part, uv, VertexColor());
}

void RawImage::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields.Optional("texture", textureRef);
    fields.Optional("uvRect", uvRect);
}

void RawImage::SetTexture(std::shared_ptr<Texture> value) {
    if (value == texture) return;
    texture = std::move(value);
    textureRef = Ref<Texture>(texture);
    SetVerticesDirty();
}

void RawImage::SetUvRect(const glm::vec4& value) {
    if (value == uvRect) return;
    uvRect = value;
    SetVerticesDirty();
}

std::shared_ptr<Texture> RawImage::MainTexture() const {
    // The texture set from code comes first; otherwise the described reference is locked, which
    // gives the caller shared ownership while it draws.
    if (texture) return texture;
    return textureRef.Lock();
}

void RawImage::OnPopulateMesh(UIMesh& mesh) {
    const glm::vec4 rect = Rect().LocalRect();
    // Texture coordinates past 0..1 repeat the texture: the quad is cut where each repeat begins.
    const auto across = RepeatPieces(uvRect.x, uvRect.x + uvRect.z);
    // Each axis is cut on its own and the pieces are crossed, so two across and three up make six
    // quads.
    const auto up = RepeatPieces(uvRect.y, uvRect.y + uvRect.w);
    const Color colour = VertexColor();
    for (const auto& column : across) {
        for (const auto& row : up) {
            // The pieces' from and to are fractions of the rectangle, scaled here to its size and
            // offset by its corner.
            const engine::Rect piece{{rect.x + rect.z * column.from, rect.y + rect.w * row.from},
                                     {rect.x + rect.z * column.to, rect.y + rect.w * row.to}};
            mesh.AddQuad(piece, {{column.uvFrom, row.uvFrom}, {column.uvTo, row.uvTo}}, colour);
        }
    }
}

}  // namespace corvel::engine
