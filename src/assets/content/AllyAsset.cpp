#include "assets/content/AllyAsset.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace corvel {
namespace {

/// Keeps a centre coordinate half a side inside the length; the lower bound wins when both apply.
float Clamp(float centre, float half, float length) {
    if (centre < half) return half;
    if (centre > length - half) return std::max(length - half, half);
    return centre;
}

}  // namespace

engine::Rect RestrictHeadShotRect(const engine::Rect& area, glm::vec2 center, float scale) {
    const float side = std::min(area.Width(), area.Height()) * scale;
    const float half = side / 2;
    const glm::vec2 centre{Clamp(center.x * area.Width(), half, area.Width()),
                           Clamp(center.y * area.Height(), half, area.Height())};
    return engine::Rect::FromSize(area.min + centre - glm::vec2(half), glm::vec2(side));
}

std::shared_ptr<engine::Sprite> AllyAsset::GetHeadshot() {
    if (headshotOverride) return headshotOverride;
    if (headshot) return headshot;
    if (!fullFrontalArt) return nullptr;
    const engine::Rect whole{
        {0, 0}, {static_cast<float>(fullFrontalArt->Width()), static_cast<float>(fullFrontalArt->Height())}};
    // A crop larger than the art reaches past its edge; the sprite takes what lies inside.
    const auto crop = RestrictHeadShotRect(whole, headshotCenter, headshotScale).Intersect(whole);
    headshot = engine::Sprite::Create(fullFrontalArt, crop, {0.5f, 0.5f},
                                      engine::Sprite::DEFAULT_PIXELS_PER_UNIT, {}, Name() + " headshot");
    return headshot;
}

engine::Rect AllyAsset::ToTextureUVRect(glm::vec2 center, float scale, float aspectRatio,
                                        glm::vec2 centerOffset) {
    const glm::vec2 size{scale, scale / aspectRatio};
    const glm::vec2 middle = center + centerOffset * scale;
    return engine::Rect::FromSize(middle - size / 2.0f, size);
}

engine::Rect AllyFullLengthAsset::ImageUVRect() const {
    if (!allyFullArt || allyFullArt->Width() == 0) return ToTextureUVRect(allyCenter, allyScale, 1, {0, 0});
    const float aspect = static_cast<float>(allyFullArt->Height()) / static_cast<float>(allyFullArt->Width());
    return ToTextureUVRect(allyCenter, allyScale, aspect, {0, 0});
}

}  // namespace corvel
