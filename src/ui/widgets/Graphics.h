#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Graphic.h"

namespace corvel {

/// A push button whose tint reaches every graphic beside its target graphic (an ability button's icon,
/// frame and background change colour together).
class MultiImageButton final : public engine::Button {
public:
    /// Every graphic under the target graphic's parent, inactive ones too; gathered on first use.
    const std::vector<engine::Ref<engine::Graphic>>& Graphics();
    void RegrabGraphics();
    void ColorTween(const engine::Color& targetColor, bool instant);

protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;

private:
    std::vector<engine::Ref<engine::Graphic>> graphics;
    bool gathered = false;
};

/// Sizes the 2D box collider beside a sprite to the sprite, so that touches hit what is drawn.
class SpriteToBoxCollider2DBoundsMapper final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void UpdateBounds();

protected:
    void Start() override;

private:
    engine::Ref<engine::SpriteRenderer> spriteRender;
    engine::Ref<engine::BoxCollider2D> boxCollider;
};

}  // namespace corvel
