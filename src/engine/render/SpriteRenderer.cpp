/*
 * Draws one sprite as a simple or sliced quad set through the base class's triangle cache. Draw
 * gathers the fields that shape the picture into a Look and compares it with the last one drawn;
 * the projection, texture and material are compared by the base.
 */
#include "engine/render/SpriteRenderer.h"

#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteMesh.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

void SpriteRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Optional("sprite", sprite);
    fields.Optional("color", color);
    fields.Optional("flipX", flipX);
    fields.Optional("flipY", flipY);
    fields.Optional("drawMode", drawMode);
    fields.Optional("size", size);
}

void SpriteRenderer::SetSprite(std::shared_ptr<engine::Sprite> value) {
    SceneChanges::Picture();
    spriteHold = std::move(value);
    sprite = Ref<engine::Sprite>(spriteHold);
}

Rect SpriteRenderer::LocalBounds() const {
    const auto* shown = sprite.Get();
    if (!shown) return {};
    if (drawMode == SpriteDrawMode::Simple) return shown->LocalBounds();
    // A sliced sprite takes the renderer's size, not the sprite's own.
    const glm::vec2 min = -shown->Pivot() * size;
    return {min, min + size};
}

std::optional<WorldBounds> SpriteRenderer::Bounds() const {
    if (!sprite) return std::nullopt;
    const Rect local = LocalBounds();
    glm::vec3 min(local.min, 0), max(local.max, 0);
    // Mirrored about the pivot, the box keeps its size.
    if (flipX) min.x = -std::exchange(max.x, -min.x);
    // With y from -1 to 3, max becomes 1 and the old 3 returns negated as min: -3 to 1.
    if (flipY) min.y = -std::exchange(max.y, -min.y);
    return WorldBounds::Around(Owner().LocalToWorld(), min, max);
}

void SpriteRenderer::Draw(const WorldDrawContext& context) {
    const auto* shown = sprite.Get();
    // The negated test also skips a NaN alpha.
    if (!shown || !(color.a > 0)) return;
    // The flip lives in the projection, so the builders work on the unflipped rectangle.
    const ScreenProjection projection =
        flipX || flipY ? context.local.Child(glm::scale(glm::mat4(1), {flipX ? -1 : 1, flipY ? -1 : 1, 1}))
                       : context.local;
    const Look look{sprite, color, flipX, flipY, drawMode, size};
    DrawCached(context, projection, DrawTexture(shown->SourceTexture()), look == drawnLook,
               [&](DrawList& list) {
                   const Color drawn = DrawColor(color);
                   if (drawMode == SpriteDrawMode::Sliced) {
                       // Turns border pixels into world units: 20 pixels at 100 per unit make 0.2.
                       SpriteMesh::Sliced(list, projection, *shown, LocalBounds(), drawn,
                                          1 / shown->PixelsPerUnit());
                   } else {
                       SpriteMesh::Simple(list, projection, *shown, LocalBounds(), drawn);
                   }
               });
    // Stored after DrawCached, which needed the comparison with the previous look.
    drawnLook = look;
}

}  // namespace corvel::engine
