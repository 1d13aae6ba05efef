#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/render/Rect.h"

namespace corvel::engine {

class Texture;

/// The borders of a nine-slice sprite in pixels, measured inwards from each edge.
struct SpriteBorders {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    bool operator==(const SpriteBorders&) const = default;
};

/// A picture cut from a texture: its area in pixels (origin bottom left), the pivot that sits on the
/// renderer's position, how many pixels make a world unit, and the borders of a nine-slice frame.
class Sprite : public Object {
public:
    /// Sprites made at run time from a downloaded or drawn texture use this density.
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100;

    /// Checks that the area lies inside the texture and that the borders fit the area.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect area,
                                          glm::vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT,
                                          SpriteBorders borders = {}, std::string name = {});
    /// The whole texture, pivot in the middle.
    static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture,
                                         float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);

    const std::shared_ptr<Texture>& SourceTexture() const { return texture; }
    const Rect& Area() const { return area; }
    glm::vec2 Pivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    const SpriteBorders& Border() const { return borders; }
    /// Margins of the area, in pixels, that hold nothing to see; sliced images leave them out.
    const SpriteBorders& Padding() const { return padding; }
    /// Throws std::invalid_argument when the margins do not fit the area.
    void SetPadding(const SpriteBorders& value);

    /// Size in world units.
    glm::vec2 Size() const { return area.Size() / pixelsPerUnit; }
    /// The sprite's rectangle in its renderer's local space, in world units, the pivot at the origin.
    Rect LocalBounds() const;
    /// Texture coordinates (0..1, origin bottom left) of the area and of the area inside the borders.
    Rect OuterUv() const;
    Rect InnerUv() const;

private:
    std::shared_ptr<Texture> texture;
    Rect area;
    glm::vec2 pivot{0.5f};
    float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    SpriteBorders borders;
    SpriteBorders padding;
};

}  // namespace corvel::engine
