/*
 * Works out how ally art is cut and placed in UI images. The first part cuts a headshot sprite and
 * sizes the full-frontal picture; the second turns a centre and a scale into the texture rectangle
 * that a raw image shows. Missing art raises no error: the headshot is null, or the image gets a
 * null texture.
 */
#include "assets/content/AllyAsset.h"

#include "assets/content/NPCAsset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {
std::shared_ptr<engine::Sprite> AllyAsset::GetHeadshot() {
    if (headshotOverride) return headshotOverride;
    if (headshot) return headshot;
    if (!fullFrontalArt) return nullptr;
    const engine::Rect whole{
        {0, 0}, {static_cast<float>(fullFrontalArt->Width()), static_cast<float>(fullFrontalArt->Height())}};
    // A crop larger than the art reaches past its edge; the sprite takes what lies inside.
    const auto crop = NPCAsset::RestrictHeadShotRect(whole, headshotCenter, headshotScale).Intersect(whole);
    // The cut is kept, so later changes to the art, centre or scale have no effect until headshot
    // is cleared.
    headshot = engine::Sprite::Create(fullFrontalArt, crop, {0.5f, 0.5f},
                                      engine::Sprite::DEFAULT_PIXELS_PER_UNIT, {}, Name() + " headshot");
    return headshot;
}

void AllyAsset::SetFullFrontal(engine::RawImage& rawImage) const {
    rawImage.SetTexture(fullFrontalArt);
    auto* rect = rawImage.Owner().Rect();
    if (!rect || !fullFrontalArt) return;
    const glm::vec2 art{static_cast<float>(fullFrontalArt->Width()),
                        static_cast<float>(fullFrontalArt->Height())};
    rect->SetSizeDelta(fullFrontalScale * art);
    // The art stands on the image's bottom edge, so only the sideways offset is used.
    const glm::vec2 offset = fullFrontalScale * fullFrontalCenter * art * (glm::vec2(0.5f) - rect->Pivot());
    rect->SetAnchoredPosition({offset.x, 0});
}

engine::Rect AllyAsset::ToTextureUVRect(glm::vec2 center, float scale, float aspectRatio,
                                        glm::vec2 centerOffset) {
    // Scale 0.5 with aspect 2 gives the size (0.5, 0.25); centred on (0.5, 0.5), the rectangle
    // starts at (0.25, 0.375).
    const glm::vec2 size{scale, scale / aspectRatio};
    const glm::vec2 middle = center + centerOffset * scale;
    return engine::Rect::FromSize(middle - size / 2.0f, size);
}

engine::Rect AllyFullLengthAsset::ImageUVRect() const {
    if (!allyFullArt || allyFullArt->Width() == 0) return ToTextureUVRect(allyCenter, allyScale, 1, {0, 0});
    // Height over width makes the region square in pixels: art 512 wide and 1024 high has aspect
    // 2, so scale 1 covers the full width and half the height.
    const float aspect = static_cast<float>(allyFullArt->Height()) / static_cast<float>(allyFullArt->Width());
    return ToTextureUVRect(allyCenter, allyScale, aspect, {0, 0});
}

void AllyFullLengthAsset::SetAllyImage(engine::RawImage* rawImage) const {
    if (!rawImage) return;
    rawImage->SetTexture(allyFullArt);
    const auto uv = ImageUVRect();
    rawImage->SetUvRect({uv.min.x, uv.min.y, uv.Size().x, uv.Size().y});
}

}  // namespace corvel
