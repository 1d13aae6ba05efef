#pragma once

#include "engine/core/SceneChanges.h"

#include <cstdint>
#include <memory>

#include "engine/core/Enum.h"
#include "engine/render/Renderer.h"

namespace corvel::engine {

class Sprite;

/// Simple stretches the sprite at its own size; Sliced keeps a nine-slice sprite's corners and stretches its
/// edges and centre to the renderer's size.
CORVEL_ENUM(SpriteDrawMode, std::int32_t, Simple, Sliced)

/// Draws a sprite in its node's x-y plane, the sprite's pivot on the node's origin: the map backdrops,
/// nodes and paper-doll layers. Its colour multiplies the picture and is kept unclamped (fades go past 1).
/// Flipping mirrors the picture about the pivot.
class SpriteRenderer final : public Renderer {
public:
    void Describe(Fields& fields) override;

    engine::Sprite* Sprite() const { return sprite.Get(); }
    /// Sets a sprite that the renderer keeps alive; null shows nothing.
    void SetSprite(std::shared_ptr<engine::Sprite> value);
    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { SceneChanges::Set(color, value); }
    bool FlipX() const { return flipX; }
    void SetFlipX(bool value) { SceneChanges::Set(flipX, value); }
    bool FlipY() const { return flipY; }
    void SetFlipY(bool value) { SceneChanges::Set(flipY, value); }
    SpriteDrawMode DrawMode() const { return drawMode; }
    void SetDrawMode(SpriteDrawMode value) { SceneChanges::Set(drawMode, value); }
    /// The size a sliced sprite is drawn at, in world units.
    glm::vec2 Size() const { return size; }
    void SetSize(glm::vec2 value) { SceneChanges::Set(size, value); }

    /// The drawn rectangle in the node's space, the pivot at the origin (before flipping); empty without
    /// a sprite.
    Rect LocalBounds() const;
    std::optional<WorldBounds> Bounds() const override;
    void Draw(const WorldDrawContext& context) override;

private:
    /// What the triangles are built from, besides the projection, texture and material.
    struct Look {
        Ref<engine::Sprite> sprite;
        Color color;
        bool flipX = false;
        bool flipY = false;
        SpriteDrawMode drawMode = SpriteDrawMode::Simple;
        glm::vec2 size{0};
        bool operator==(const Look& other) const {
            return sprite.Get() == other.sprite.Get() && color == other.color && flipX == other.flipX &&
                   flipY == other.flipY && drawMode == other.drawMode && size == other.size;
        }
    };

    Ref<engine::Sprite> sprite;
    std::shared_ptr<engine::Sprite> spriteHold;
    Color color;
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    glm::vec2 size{1, 1};
    Look drawnLook;
};

}  // namespace corvel::engine
