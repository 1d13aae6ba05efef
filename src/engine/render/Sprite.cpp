/*
 * Builds sprites whose numbers are checked once, in Create, so that the geometry and texture
 * coordinate methods can divide and subtract without checks of their own. Whole goes through
 * Create as well. The rectangles come from the area in pixels: divided by the density for world
 * units, by the texture's size for coordinates.
 */
#include "engine/render/Sprite.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/render/Texture.h"

namespace corvel::engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect area, glm::vec2 pivot,
                                       float pixelsPerUnit, SpriteBorders borders, std::string name) {
    if (!texture) throw std::invalid_argument(fmt::format("sprite '{}' has no texture", name));
    const Rect whole{{0, 0}, {float(texture->Width()), float(texture->Height())}};
    // An area may touch the texture's far edges but not pass them.
    if (area.Empty() || area.min.x < 0 || area.min.y < 0 || area.max.x > whole.max.x ||
        area.max.y > whole.max.y) {
        throw std::invalid_argument(
            fmt::format("sprite '{}' area {},{}..{},{} is not inside its {}x{} texture", name, area.min.x,
                        area.min.y, area.max.x, area.max.y, texture->Width(), texture->Height()));
    }
    // Written as a negation so that NaN is refused too.
    if (!(pixelsPerUnit > 0)) {
        throw std::invalid_argument(fmt::format("sprite '{}' needs a positive pixels-per-unit", name));
    }
    // Opposite borders may meet: 10 and 10 fit an area 20 wide and leave no centre.
    if (borders.left < 0 || borders.right < 0 || borders.bottom < 0 || borders.top < 0 ||
        borders.left + borders.right > area.Width() || borders.bottom + borders.top > area.Height()) {
        throw std::invalid_argument(fmt::format("sprite '{}' borders do not fit its area", name));
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->area = area;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->borders = borders;
    sprite->SetName(std::move(name));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) throw std::invalid_argument("a sprite needs a texture");
    const Rect area{{0, 0}, {float(texture->Width()), float(texture->Height())}};
    // Read before the call, as the texture is moved away in its arguments.
    auto name = texture->Name();
    return Create(std::move(texture), area, {0.5f, 0.5f}, pixelsPerUnit, {}, std::move(name));
}

void Sprite::SetPadding(const SpriteBorders& value) {
    SceneChanges::Picture();
    if (value.left < 0 || value.right < 0 || value.bottom < 0 || value.top < 0 ||
        value.left + value.right > area.Width() || value.bottom + value.top > area.Height()) {
        throw std::invalid_argument(fmt::format("sprite '{}' padding does not fit its area", Name()));
    }
    padding = value;
}

// A 200x100 area at 100 pixels per unit with pivot (0.5, 0) measures 2x1 and spans (-1, 0) to (1,
// 1).
Rect Sprite::LocalBounds() const {
    const auto size = Size();
    const auto min = -pivot * size;
    return {min, min + size};
}

Rect Sprite::OuterUv() const {
    const glm::vec2 textureSize{float(texture->Width()), float(texture->Height())};
    return {area.min / textureSize, area.max / textureSize};
}

Rect Sprite::InnerUv() const {
    // With an area from 0 to 64 in a texture 128 wide and a left border of 16, the inner left edge
    // is 16 / 128 = 0.125.
    const glm::vec2 textureSize{float(texture->Width()), float(texture->Height())};
    return {(area.min + glm::vec2(borders.left, borders.bottom)) / textureSize,
            (area.max - glm::vec2(borders.right, borders.top)) / textureSize};
}

}  // namespace corvel::engine
