#include "assets/content/AllyAsset.h"

#include "assets/content/NPCAsset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace corvel {
std::shared_ptr<engine::Sprite> AllyAsset::GetHeadshot() {
    if (headshotOverride) return headshotOverride;
    if (headshot) return headshot;
    if (!fullFrontalArt) return nullptr;
    const engine::Rect whole{
        {0, 0}, {static_cast<float>(fullFrontalArt->Width()), static_cast<float>(fullFrontalArt->Height())}};
    // A crop larger than the art reaches past its edge; the sprite takes what lies inside.
    const auto crop = NPCAsset::RestrictHeadShotRect(whole, headshotCenter, headshotScale).Intersect(whole);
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
