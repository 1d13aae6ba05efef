#pragma once

#include "engine/core/SceneChanges.h"

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace corvel::engine {

class Mesh;

/// Draws a mesh in its node's space with its material's texture (plain colour without one); the mesh's
/// vertex colours times the material's tint. A skeletal figure draws through one of these.
class MeshRenderer final : public Renderer {
public:
    void Describe(Fields& fields) override;

    engine::Mesh* Mesh() const { return mesh.Get(); }
    /// Sets a mesh that the renderer keeps alive; null draws nothing.
    void SetMesh(std::shared_ptr<engine::Mesh> value);
    /// The texture the mesh is drawn with, before the material's effects: the one set here, else the
    /// material's.
    std::shared_ptr<Texture> MainTexture() const;
    void SetTexture(std::shared_ptr<Texture> value) {
        if (value == texture) return;
        texture = std::move(value);
        SceneChanges::Picture();
    }

    std::optional<WorldBounds> Bounds() const override;
    void Draw(const WorldDrawContext& context) override;
    /// A mesh may be written in place, which nothing announces: it is compared with the last one seen.
    bool ChangedSinceAsked() override;

private:
    Ref<engine::Mesh> mesh;
    std::shared_ptr<engine::Mesh> meshHold;
    std::shared_ptr<Texture> texture;
    std::vector<MeshVertex> tinted;
    // What the kept triangles were built from: a copy of the mesh, since its owner may write it in place.
    Ref<engine::Mesh> drawnMesh;
    Ref<engine::Mesh> seenMesh;
    std::vector<MeshVertex> seenVertices;
    std::vector<std::uint32_t> seenIndices;
    std::vector<MeshVertex> drawnVertices;
    std::vector<std::uint32_t> drawnIndices;
};

}  // namespace corvel::engine
