/*
 * Draws a mesh and rebuilds its triangles only when the content differs from last time. Since a
 * mesh can be written in place, pointers alone prove nothing, so it keeps full copies of the
 * arrays and compares them. There are two such sets: ChangedSinceAsked refreshes the seen one and
 * Draw the drawn one, so neither question disturbs the other's answer.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {
namespace {

bool SameMesh(const Mesh& mesh, const std::vector<MeshVertex>& vertices,
              const std::vector<std::uint32_t>& indices) {
    // Vertices are plain floats without padding, so their bytes compare exactly.
    static_assert(sizeof(MeshVertex) == 9 * sizeof(float));
    // The sizes are compared first, because memcmp reads as many bytes from both arrays.
    return mesh.vertices.size() == vertices.size() && mesh.indices == indices &&
           (vertices.empty() ||
            std::memcmp(mesh.vertices.data(), vertices.data(), vertices.size() * sizeof(MeshVertex)) == 0);
}

}  // namespace

void MeshRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Optional("mesh", mesh);
}

// meshHold owns the mesh and the Ref only refers to it; replace both together, or the Ref could
// name a mesh that nothing here keeps alive.
void MeshRenderer::SetMesh(std::shared_ptr<engine::Mesh> value) {
    SceneChanges::Picture();
    meshHold = std::move(value);
    mesh = Ref<engine::Mesh>(meshHold);
}

std::shared_ptr<Texture> MeshRenderer::MainTexture() const {
    if (texture) return texture;
    const auto* material = GetMaterial();
    return material ? material->MainTexture() : nullptr;
}

std::optional<WorldBounds> MeshRenderer::Bounds() const {
    const auto* shown = mesh.Get();
    if (!shown || shown->Empty()) return std::nullopt;
    return WorldBounds::Around(Owner().LocalToWorld(), shown->Min(), shown->Max());
}

// Asking has an effect: a true answer records the present content, so a second call with no change
// between returns false.
bool MeshRenderer::ChangedSinceAsked() {
    const auto* shown = mesh.Get();
    if (shown == seenMesh.Get() && (!shown || SameMesh(*shown, seenVertices, seenIndices))) return false;
    seenMesh = mesh;
    seenVertices = shown ? shown->vertices : std::vector<MeshVertex>{};
    seenIndices = shown ? shown->indices : std::vector<std::uint32_t>{};
    return true;
}

void MeshRenderer::Draw(const WorldDrawContext& context) {
    const auto* shown = mesh.Get();
    if (!shown || shown->Empty()) return;
    // Decided before drawing, while the drawn copies still describe the previous build.
    const bool unchanged = drawnMesh.Get() == shown && SameMesh(*shown, drawnVertices, drawnIndices);
    DrawCached(context, context.local, DrawTexture(MainTexture()), unchanged, [&](DrawList& list) {
        // Tinting works on a member buffer: the shared mesh keeps its own colours, and the
        // allocation is reused by later builds.
        tinted.assign(shown->vertices.begin(), shown->vertices.end());
        for (auto& vertex : tinted) vertex.color = DrawColor(vertex.color);
        list.AddMesh(context.local, tinted, shown->indices);
    });
    // The arrays are copied only after a change, so a still mesh costs a comparison and no copy.
    if (!unchanged) {
        drawnMesh = mesh;
        drawnVertices = shown->vertices;
        drawnIndices = shown->indices;
    }
}

}  // namespace corvel::engine
