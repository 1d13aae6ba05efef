#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

void MeshRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Optional("mesh", mesh);
}

void MeshRenderer::SetMesh(std::shared_ptr<engine::Mesh> value) {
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

void MeshRenderer::Draw(const WorldDrawContext& context) {
    const auto* shown = mesh.Get();
    if (!shown || shown->Empty()) return;
    context.list.Begin(context.State(DrawTexture(MainTexture())));
    tinted.assign(shown->vertices.begin(), shown->vertices.end());
    for (auto& vertex : tinted) vertex.color = DrawColor(vertex.color);
    context.list.AddMesh(context.local, tinted, shown->indices);
}

}  // namespace corvel::engine
