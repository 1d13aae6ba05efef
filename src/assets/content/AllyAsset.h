#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/render/Rect.h"

namespace corvel::engine {
class RawImage;
class Sprite;
class Texture;
}  // namespace corvel::engine

namespace corvel {

/// An ally's art: the full-frontal picture and the headshot cut from it (or drawn on its own).
class AllyAsset final : public engine::Object {
public:
    std::shared_ptr<engine::Texture> fullFrontalArt;
    std::shared_ptr<engine::Sprite> headshotOverride;
    /// The cut-out, made on first use.
    std::shared_ptr<engine::Sprite> headshot;
    glm::vec2 headshotCenter{0.5f, 0.66f};
    float headshotScale = 1;
    glm::vec2 fullFrontalCenter{0.5f, 0};
    float fullFrontalScale = 1;

    /// The override when there is one; else the headshot cut from the full-frontal art (the cut of NPC
    /// headshots), made once. None
    /// without either.
    std::shared_ptr<engine::Sprite> GetHeadshot();
    /// Shows the full-frontal art in the raw image at its own size times the scale, moved sideways so
    /// that the art's centre sits over the image's pivot.
    void SetFullFrontal(engine::RawImage& rawImage) const;
    /// A rectangle in texture coordinates of size (scale, scale / aspectRatio) centred on
    /// center + centerOffset × scale.
    static engine::Rect ToTextureUVRect(glm::vec2 center, float scale, float aspectRatio,
                                        glm::vec2 centerOffset);
};

/// An ally's full-length picture.
class AllyFullLengthAsset final : public engine::Object {
public:
    std::shared_ptr<engine::Texture> allyFullArt;
    glm::vec2 allyCenter{0.5f, 0.5f};
    float allyScale = 1;

    static engine::Rect ToTextureUVRect(glm::vec2 center, float scale, float aspectRatio,
                                        glm::vec2 centerOffset) {
        return AllyAsset::ToTextureUVRect(center, scale, aspectRatio, centerOffset);
    }
    /// The texture rectangle that the art shows in: art height / width as aspect, no offset.
    engine::Rect ImageUVRect() const;
    /// Shows the art in the raw image over ImageUVRect; nothing without an image.
    void SetAllyImage(engine::RawImage* rawImage) const;
};

}  // namespace corvel
