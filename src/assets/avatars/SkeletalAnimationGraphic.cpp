/*
 * Redraws a skeletal figure's posed mesh as UI geometry. LateUpdate finds the figure's mesh
 * renderer, marks the graphic dirty and matches its scale to the figure's; OnPopulateMesh then
 * copies the current vertices and indices. After Setup or Clear the mesh stays empty until a
 * LateUpdate has found the renderer again.
 */
#include "assets/avatars/SkeletalAnimationGraphic.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/UIMesh.h"

namespace corvel {
namespace {

/// The per-axis quotient; an axis whose divisor is zero keeps the dividend, as if divided by 1.
glm::vec3 ScaleRatio(const glm::vec3& scale, const glm::vec3& parent) {
    glm::vec3 ratio = scale;
    for (int axis = 0; axis < 3; ++axis)
        if (parent[axis] != 0) ratio[axis] = scale[axis] / parent[axis];
    return ratio;
}

}  // namespace

void SkeletalAnimationGraphic::Setup(engine::SkeletonAnimation* value) {
    source = engine::Ref<engine::SkeletonAnimation>(value);
    meshFilter = nullptr;
    SetVerticesDirty();
}

// The source is kept, so the next LateUpdate picks the renderer up again and drawing resumes.
void SkeletalAnimationGraphic::Clear() {
    meshFilter = nullptr;
    SetVerticesDirty();
}

std::shared_ptr<engine::Texture> SkeletalAnimationGraphic::MainTexture() const {
    auto* figure = source.Get();
    return figure && figure->Data() ? figure->CurrentTexture() : nullptr;
}

void SkeletalAnimationGraphic::LateUpdate() {
    auto* figure = source.Get();
    if (!figure) return;
    if (!meshFilter) meshFilter = engine::Ref<engine::MeshRenderer>(figure->MeshRenderer());
    if (meshFilter) SetVerticesDirty();
    const auto* parent = Owner().Parent();
    // A figure at world scale 2 under a parent at 4 gives a local scale of 0.5, which brings the
    // graphic itself back to 2.
    Owner().SetLocalScale(
        ScaleRatio(figure->Owner().WorldScale(), parent ? parent->WorldScale() : glm::vec3(1)));
}

void SkeletalAnimationGraphic::OnPopulateMesh(engine::UIMesh& mesh) {
    mesh.Clear();
    auto* figure = source.Get();
    if (!figure || !meshFilter || !figure->CurrentMesh()) return;
    const auto& posed = *figure->CurrentMesh();
    mesh.vertices = posed.vertices;
    mesh.indices = posed.indices;
}

}  // namespace corvel
