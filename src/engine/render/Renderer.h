#pragma once

#include "engine/core/SceneChanges.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace corvel::engine {

class Material;
class Texture;

/// A box in world space, for culling: what a renderer may cover this frame.
struct WorldBounds {
    glm::vec3 min{0};
    glm::vec3 max{0};

    /// The box around a local rectangle (or box) placed by the matrix.
    static WorldBounds Around(const glm::mat4& localToWorld, const glm::vec3& localMin,
                              const glm::vec3& localMax);
    WorldBounds Expanded(float margin) const { return {min - glm::vec3(margin), max + glm::vec3(margin)}; }
};

/// Where and how one renderer draws this frame: the camera that sees it, the projection of its node's
/// space and of world space onto the output, and the state its items take in the painter's order.
struct WorldDrawContext {
    DrawList& list;
    const Camera& camera;
    ScreenProjection world;
    ScreenProjection local;
    int sortingKey = 0;
    float distance = 0;
    std::optional<DrawGroup> group;

    DrawState State(std::shared_ptr<Texture> texture) const {
        return DrawState(std::move(texture), sortingKey, distance, std::nullopt, group);
    }
};

/// Something drawn in the world: sprites, meshes, lines, particles. It sorts by its sorting layer, then its
/// order within the layer, then its distance from the camera (far first), and draws through every enabled
/// camera whose culling mask holds its node's layer. A material, when set, tints it and gives it the
/// greyscale and gamma effects; renderers share a material unless one takes a private copy.
class Renderer : public Component {
public:
    /// Layers and orders are kept within these ranges so that every world key stays below the UI's.
    static constexpr int MIN_LAYER = -8, MAX_LAYER = 7;
    static constexpr int MIN_ORDER = -(1 << 12) + 1, MAX_ORDER = (1 << 12) - 1;

    void Describe(Fields& fields) override;

    int SortingLayer() const { return sortingLayer; }
    void SetSortingLayer(int value) { SceneChanges::Set(sortingLayer, value); }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { SceneChanges::Set(sortingOrder, value); }

    /// The shared material, or null.
    Material* GetMaterial() const { return material.Get(); }
    /// Sets a material that the renderer keeps alive; null clears it.
    void SetMaterial(std::shared_ptr<Material> value);
    /// The renderer's own copy of its material, made on first use (from a plain one when it has none), so
    /// that changing it changes no other renderer.
    Material& OwnMaterial();

    /// The world box the renderer may cover; none when it has nothing to draw.
    virtual std::optional<WorldBounds> Bounds() const = 0;
    /// Adds the renderer's triangles through the context's camera.
    virtual void Draw(const WorldDrawContext& context) = 0;

    /// The texture drawn for a source texture after the material's effects.
    std::shared_ptr<Texture> DrawTexture(const std::shared_ptr<Texture>& source) const;
    /// A colour times the material's tint, clamped to what a screen can show.
    Color DrawColor(const Color& color) const;

    /// How many times the renderer has built its triangles; a still frame builds none.
    std::uint64_t Builds() const { return builds; }
    /// Whether what it draws changed, since this was last asked, without counting itself in SceneChanges.
    virtual bool ChangedSinceAsked() { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Adds the renderer's triangles in the context's state. They are those kept from the last draw when
    /// the renderer says that it looks as it did (`unchanged`) and the projection, the texture and the
    /// material are as they were; otherwise `build` adds them afresh to the list it is given, in screen
    /// pixels, and they are kept for the next frame.
    template <class Build>
    void DrawCached(const WorldDrawContext& context, const ScreenProjection& projection,
                    const std::shared_ptr<Texture>& texture, bool unchanged, Build&& build) {
        if (!unchanged || !CacheHolds(projection, texture)) {
            drawn.Clear();
            drawn.Begin(DrawState(texture));
            build(drawn);
            KeepCache(projection, texture);
        }
        context.list.AddItems(drawn, context.State(texture));
    }
    /// Forgets the kept triangles, so that the next draw builds them.
    void DropCache() { cacheValid = false; }

private:
    bool CacheHolds(const ScreenProjection& projection, const std::shared_ptr<Texture>& texture) const;
    void KeepCache(const ScreenProjection& projection, const std::shared_ptr<Texture>& texture);

    int sortingLayer = 0;
    int sortingOrder = 0;
    Ref<Material> material;
    std::shared_ptr<Material> materialHold;
    bool ownsMaterial = false;

    // The triangles drawn last and what they were drawn from.
    DrawList drawn;
    ScreenProjection drawnProjection;
    std::shared_ptr<Texture> drawnTexture;
    Ref<Material> drawnMaterial;
    std::uint64_t drawnMaterialVersion = 0;
    bool cacheValid = false;
    std::uint64_t builds = 0;
};

/// Draws the items of its node and everything under it as one item in the painter's order, at its own
/// sorting layer and order and its node's distance; inside, they sort among themselves as usual. An
/// effect's particles thus stay above the board around it, whatever their own orders say.
class SortingGroup final : public Component {
public:
    void Describe(Fields& fields) override;

    int SortingLayer() const { return sortingLayer; }
    void SetSortingLayer(int value) { SceneChanges::Set(sortingLayer, value); }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { SceneChanges::Set(sortingOrder, value); }

private:
    int sortingLayer = 0;
    int sortingOrder = 0;
};

}  // namespace corvel::engine
