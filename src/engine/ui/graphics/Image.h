#pragma once

#include <memory>
#include <optional>

#include "engine/core/Enum.h"
#include "engine/render/Rect.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace corvel::engine {

class Sprite;
class Texture;

CORVEL_ENUM(ImageType, std::int32_t, Simple, Sliced, Filled)
CORVEL_ENUM(FillMethod, std::int32_t, Horizontal, Vertical)

/// A sprite over a rectangle: stretched whole (Simple, optionally keeping its aspect), as nine slices
/// whose corners keep their size (Sliced), or cut to a fraction of its width or height (Filled, for bars).
/// With no sprite it is a plain rectangle of its colour. A simple image that envelops its parent, as a
/// picture covering the screen does, can draw only the part that lies inside the parent, so that the rest
/// of its picture is neither drawn nor kept.
class Image : public Graphic, public ILayoutElement {
public:
    void Describe(Fields& fields) override;

    Sprite* GetSprite() const { return sprite.Get(); }
    /// A sprite that the image keeps alive (one made at run time); null clears it.
    void SetSprite(std::shared_ptr<Sprite> value);
    /// Shown instead of the sprite while set.
    Sprite* OverrideSprite() const { return overrideSprite.Get(); }
    void SetOverrideSprite(std::shared_ptr<Sprite> value);
    /// The override sprite when one is set, else the sprite.
    Sprite* ActiveSprite() const;

    ImageType Type() const { return type; }
    void SetType(ImageType value);
    bool PreserveAspect() const { return preserveAspect; }
    bool CropToParent() const { return cropToParent; }
    void SetCropToParent(bool value);
    void SetPreserveAspect(bool value);
    bool FillCenter() const { return fillCenter; }
    void SetFillCenter(bool value);
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value);
    /// 0 at the left (or bottom), 1 from the right (or top).
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value);
    /// The part shown when filled. Stored as given (callers pass more than 1); drawn clamped to 0..1, with
    /// no number drawing nothing.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float value);

    /// Sprite pixels per local unit: the sprite's density over the canvas's reference, times the multiplier.
    float PixelsPerUnit() const;
    /// The rectangle drawn in, in the node's local space.
    engine::Rect GetPixelAdjustedRect() const;
    /// Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

    std::shared_ptr<Texture> MainTexture() const override;

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    int LayoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    void Simple(UIMesh& mesh, const Sprite* active, const engine::Rect& rect) const;
    /// The parent's rectangle in this node's space, when it has one and the two are not turned apart.
    std::optional<engine::Rect> ParentRect() const;
    void Sliced(UIMesh& mesh, const Sprite& active, const engine::Rect& rect) const;
    void Filled(UIMesh& mesh, const Sprite* active, const engine::Rect& rect) const;

    Ref<Sprite> sprite;
    std::shared_ptr<Sprite> spriteHold;
    Ref<Sprite> overrideSprite;
    std::shared_ptr<Sprite> overrideHold;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool cropToParent = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    float pixelsPerUnitMultiplier = 1;
};

/// A texture over a rectangle, with a rectangle of texture coordinates that may go past 0..1 to repeat it.
class RawImage final : public Graphic {
public:
    void Describe(Fields& fields) override;

    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<Texture> value);
    /// x, y, width and height in texture coordinates.
    const glm::vec4& UvRect() const { return uvRect; }
    void SetUvRect(const glm::vec4& value);

    std::shared_ptr<Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    Ref<Texture> textureRef;
    std::shared_ptr<Texture> texture;
    glm::vec4 uvRect{0, 0, 1, 1};
};

}  // namespace corvel::engine
