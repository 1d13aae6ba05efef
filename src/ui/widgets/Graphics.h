#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Graphic.h"

namespace corvel::engine {
class Material;
class Mesh;
class Texture;
}  // namespace corvel::engine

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

/// Shows a mesh on a canvas, in its node's local space, with a material and a texture of its choosing (a
/// figure posed at run time inside a window, say). The mesh's vertex colours are multiplied by the
/// graphic's colour; masks above it clip it like any other graphic.
class MeshGraphic final : public engine::Graphic {
public:
    void Describe(engine::Fields& fields) override;

    /// Takes the material and main texture, and shows the mesh; a null mesh clears the graphic. The
    /// graphic keeps all three alive.
    void Setup(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
               std::shared_ptr<engine::Texture> texture);

    engine::Mesh* Mesh() const { return mesh.Get(); }
    std::shared_ptr<engine::Texture> MainTexture() const override;
    /// A mesh may reach anywhere, in depth too.
    std::optional<engine::Rect> LocalDrawBounds() override { return std::nullopt; }

protected:
    void OnPopulateMesh(engine::UIMesh& out) override;

private:
    engine::Ref<engine::Mesh> mesh;
    std::shared_ptr<engine::Mesh> meshHold;
    engine::Ref<engine::Texture> texture;
    std::shared_ptr<engine::Texture> textureHold;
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
