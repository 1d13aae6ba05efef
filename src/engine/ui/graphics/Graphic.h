#pragma once

#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/SceneChanges.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/ui/graphics/UIMesh.h"

namespace corvel::engine {

class Canvas;
class Material;
class RectTransform;
class Texture;

/// Where and how one graphic is drawn this frame: the projection of its node's space onto the screen, the
/// alpha of the fade groups above it, the clip of the masks above it and its place in the painter's order.
struct UIDrawContext {
    DrawList& list;
    ScreenProjection projection;
    float groupAlpha = 1;
    std::optional<Rect> clip;
    int sortingOrder = 0;
    float distance = 0;
    std::optional<DrawGroup> group;

    DrawState State(std::shared_ptr<Texture> texture) const {
        return DrawState(std::move(texture), sortingOrder, distance, clip, group);
    }
};

/// Something drawn on a canvas: it builds its triangles in its rectangle's local space when they are
/// stale, and draws them again unchanged while nothing about it changed. Its colour is stored unclamped
/// (fades and highlights go past 1) and clamped where it is drawn. An enabled graphic that is a raycast
/// target catches the pointer, so that nothing behind it, the world included, is pressed.
class Graphic : public Component {
public:
    void Describe(Fields& fields) override;
    bool NeedsRect() const override { return true; }

    const Color& GetColor() const { return color; }
    virtual void SetColor(const Color& value);
    /// Sets only the alpha of the colour.
    void SetAlpha(float alpha);
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    /// The material drawn with: the one set here, or none (the texture drawn as it is).
    Material* GetMaterial() const;
    /// Sets a material that the graphic keeps alive (a private copy, for instance); null clears it.
    void SetMaterial(std::shared_ptr<Material> value);
    /// The texture of the graphic before its material's effects; null draws plain colour.
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }

    RectTransform& Rect() const;
    /// The canvas that draws the graphic, or null.
    Canvas* GetCanvas() const;

    /// Asks for the triangles to be built again before the next draw.
    void SetVerticesDirty() {
        meshDirty = true;
        SceneChanges::Picture();
    }
    /// Asks the layout pass to measure the graphic again.
    void SetLayoutDirty();
    void SetAllDirty() {
        SetVerticesDirty();
        SetLayoutDirty();
    }

    /// Fades the colour multiplier that stands on top of the colour (alpha included when useAlpha),
    /// over the duration in scaled or unscaled seconds; 0 changes it at once.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    /// The multiplier that cross-fades move, white at first.
    const Color& FadeColor() const { return fade; }

    /// The triangles as last built, in local space; builds them first when stale.
    const UIMesh& Mesh();
    /// Draws the graphic into the frame's list.
    virtual void Draw(const UIDrawContext& context);

    /// A box in the node's local space that holds everything the graphic draws, or none when that is not
    /// known. The UI leaves out a graphic whose box lies wholly outside the masks above it, so that a long
    /// scrolled list draws only the rows in view.
    virtual std::optional<engine::Rect> LocalDrawBounds();

    /// Whether a point in the node's local space, inside the rectangle, counts as a hit. Override to cut
    /// holes (a text that is only hit on its links, say).
    virtual bool IsRaycastLocationValid(glm::vec2 localPoint) const { return true; }

    /// Steps the running cross-fade; the UI system calls this every frame for graphics that fade.
    bool StepFade(float scaledDelta, float unscaledDelta);

protected:
    /// Fills the mesh; by default one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(UIMesh& mesh);
    /// The colour written into vertices: the colour with every channel clamped to 0..1.
    Color VertexColor() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectSizeChanged() override { SetAllDirty(); }

private:
    struct Fade {
        Color from, to;
        float duration = 0;
        float elapsed = 0;
        bool ignoreTimeScale = false;
        bool useAlpha = true;
        bool useColor = true;
    };
    void StartFade(Fade value);

    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    Ref<Material> material;
    std::shared_ptr<Material> materialHold;

    Color fade{1, 1, 1, 1};
    std::optional<Fade> running;

    UIMesh mesh;
    bool meshDirty = true;
    std::optional<engine::Rect> meshBounds;
    // What was drawn last, in screen pixels, and what it was drawn from.
    std::vector<DrawVertex> drawn;
    glm::mat4 drawnMatrix{0};
    float drawnAlpha = -1;
    Color drawnFade{-1, -1, -1, -1};
    std::uint64_t drawnMaterialVersion = 0;
    std::shared_ptr<Texture> drawnTexture;
    bool drawnValid = false;
};

}  // namespace corvel::engine
