/*
 * Carries the shared part of drawing in the world: culling boxes, the material with its tint, and
 * the decision whether the last triangles still serve. DrawCached asks CacheHolds first and calls
 * KeepCache after each rebuild, so a still renderer reuses its list while projection, texture,
 * material and material version stay equal. Enabling registers the renderer with the current
 * application's WorldRenderer and disabling removes it.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <limits>

#include "engine/core/Application.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

WorldBounds WorldBounds::Around(const glm::mat4& localToWorld, const glm::vec3& localMin,
                                const glm::vec3& localMax) {
    // Starts inside out, so the first corner replaces both ends.
    WorldBounds bounds{glm::vec3(std::numeric_limits<float>::max()),
                       glm::vec3(std::numeric_limits<float>::lowest())};
    // The bits of corner choose the sides: 5 is binary 101, so max x, min y, max z. All eight are
    // tried because a rotation can make any of them the outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{corner & 1 ? localMax.x : localMin.x, corner & 2 ? localMax.y : localMin.y,
                              corner & 4 ? localMax.z : localMin.z};
        const glm::vec3 world(localToWorld * glm::vec4(local, 1));
        bounds.min = glm::min(bounds.min, world);
        bounds.max = glm::max(bounds.max, world);
    }
    return bounds;
}

void Renderer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("sortingLayer", sortingLayer);
    fields.Optional("sortingOrder", sortingOrder);
    fields.Optional("material", material);
}

void Renderer::SetMaterial(std::shared_ptr<Material> value) {
    SceneChanges::Picture();
    // The shared pointer keeps the material alive; the other methods read the Ref, which Describe
    // can also fill without a hold.
    materialHold = std::move(value);
    material = Ref<Material>(materialHold);
    ownsMaterial = false;
}

Material& Renderer::OwnMaterial() {
    if (!ownsMaterial || !material) {
        auto* shared = material.Get();
        SetMaterial(shared ? shared->Copy() : Material::Create(nullptr, {}, "Material"));
        // Set last, because SetMaterial clears it.
        ownsMaterial = true;
    }
    return *material;
}

std::shared_ptr<Texture> Renderer::DrawTexture(const std::shared_ptr<Texture>& source) const {
    if (auto* shared = material.Get()) return shared->DrawTexture(source);
    return source;
}

Color Renderer::DrawColor(const Color& color) const {
    Color tinted = color;
    if (const auto* shared = material.Get()) {
        const Color& tint = shared->Tint();
        tinted = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
    // Clamped after tinting: 1.5 times a tint of 0.5 shows 0.75, where clamping first would give
    // 0.5.
    auto clamp = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    return {clamp(tinted.r), clamp(tinted.g), clamp(tinted.b), clamp(tinted.a)};
}

bool Renderer::CacheHolds(const ScreenProjection& projection, const std::shared_ptr<Texture>& texture) const {
    const Material* current = material.Get();
    // The version catches a material edited in place, which the pointer alone would miss.
    return cacheValid && drawnProjection.matrix == projection.matrix &&
           drawnProjection.nearDepth == projection.nearDepth && drawnTexture == texture &&
           drawnMaterial.Get() == current && (!current || current->Version() == drawnMaterialVersion);
}

void Renderer::KeepCache(const ScreenProjection& projection, const std::shared_ptr<Texture>& texture) {
    drawnProjection = projection;
    drawnTexture = texture;
    drawnMaterial = material;
    drawnMaterialVersion = material ? material->Version() : 0;
    cacheValid = true;
    ++builds;
}

void Renderer::OnEnable() {
    WorldRenderer::Of(Application::Current()).AddRenderer(*this);
}

void Renderer::OnDisable() {
    WorldRenderer::Of(Application::Current()).RemoveRenderer(*this);
}

void SortingGroup::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("sortingLayer", sortingLayer);
    fields.Optional("sortingOrder", sortingOrder);
}

}  // namespace corvel::engine
