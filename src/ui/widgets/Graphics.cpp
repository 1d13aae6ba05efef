/*
 * Three independent helpers for what is drawn and touched. MeshGraphic copies a mesh into the
 * canvas mesh, tinted, whenever its vertices are rebuilt. MultiImageButton turns a change of
 * button state into one colour and fades a cached list of graphics to it.
 * SpriteToBoxCollider2DBoundsMapper finds or adds a collider when it starts and gives it the
 * sprite's size.
 */
#include "ui/widgets/Graphics.h"

#include <stdexcept>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace corvel {

void MeshGraphic::Describe(engine::Fields& fields) {
    Graphic::Describe(fields);
    fields.Optional("mesh", mesh);
    fields.Optional("texture", texture);
}

void MeshGraphic::Setup(std::shared_ptr<engine::Mesh> shown, std::shared_ptr<engine::Material> material,
                        std::shared_ptr<engine::Texture> mainTexture) {
    SetMaterial(std::move(material));
    textureHold = std::move(mainTexture);
    // Made from the hold and not from the parameter, which is empty once it has been moved from.
    // The same order matters for the mesh below.
    texture = engine::Ref<engine::Texture>(textureHold);
    meshHold = std::move(shown);
    mesh = engine::Ref<engine::Mesh>(meshHold);
    SetVerticesDirty();
}

std::shared_ptr<engine::Texture> MeshGraphic::MainTexture() const {
    // A texture given to Setup comes first; without one, the texture named in the fields is used.
    if (textureHold) return textureHold;
    return texture.Lock();
}

void MeshGraphic::OnPopulateMesh(engine::UIMesh& out) {
    const auto* shown = mesh.Get();
    if (!shown) return;
    const engine::Color tint = VertexColor();
    out.vertices.reserve(shown->vertices.size());
    // Every vertex is added, in the mesh's order, because the triangles below reuse the mesh's
    // indices unchanged.
    for (const auto& vertex : shown->vertices) {
        const auto& c = vertex.color;
        out.AddVertex(vertex.position, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}, vertex.uv);
    }
    // A triangle that names a corner the mesh lacks is left out rather than drawn from garbage.
    const auto count = std::uint32_t(shown->vertices.size());
    // Indices left over after the last full triple are ignored: 8 indices give two triangles.
    // Writing i + 2 on the left avoids the unsigned wrap that size() - 2 would have on an empty
    // list.
    for (std::size_t i = 0; i + 2 < shown->indices.size(); i += 3) {
        const auto a = shown->indices[i], b = shown->indices[i + 1], c = shown->indices[i + 2];
        if (a < count && b < count && c < count) out.AddTriangle(a, b, c);
    }
}

const std::vector<engine::Ref<engine::Graphic>>& MultiImageButton::Graphics() {
    if (!gathered) RegrabGraphics();
    return graphics;
}

// The list is a snapshot, so call this again after adding graphics or changing the target graphic.
// Without a target the list stays empty and gathered stays false, so the next call to Graphics
// tries again.
void MultiImageButton::RegrabGraphics() {
    graphics.clear();
    gathered = false;
    auto* target = TargetGraphic();
    if (!target) return;
    engine::Node* parent = target->Owner().Parent();
    // A target at the top of its tree has no parent, and the search then starts from the target
    // itself.
    engine::Node& root = parent ? *parent : target->Owner();
    for (auto* graphic : root.GetComponentsInChildren<engine::Graphic>(engine::Search::IncludeInactive))
        graphics.emplace_back(graphic);
    gathered = true;
}

void MultiImageButton::ColorTween(const engine::Color& targetColor, bool instant) {
    if (!TargetGraphic()) return;
    for (const auto& graphic : Graphics())
        if (auto* each = graphic.Get())
            each->CrossFadeColor(targetColor, instant ? 0 : Colors().fadeDuration, true);
}

void MultiImageButton::DoStateTransition(engine::SelectionState state, bool instant) {
    // Opaque black remains the target for a state outside the enumeration.
    engine::Color target{0, 0, 0, 1};
    switch (state) {
        case engine::SelectionState::Normal:
        case engine::SelectionState::Highlighted:
        case engine::SelectionState::Pressed:
        case engine::SelectionState::Disabled:
            target = Colors().For(state);
            break;
    }
    // This comes before the transition check, so an inactive button returns quietly whatever its
    // transition is.
    if (!OwnerOrNull() || !Owner().ActiveInHierarchy()) return;
    if (Transition() != engine::SelectableTransition::ColorTint)
        throw std::logic_error("a multi-image button only tints its graphics");
    // The multiplier scales alpha as well: with 2, an alpha of 0.5 becomes 1.
    const float multiplier = Colors().colorMultiplier;
    ColorTween({target.r * multiplier, target.g * multiplier, target.b * multiplier, target.a * multiplier},
               instant);
}

void SpriteToBoxCollider2DBoundsMapper::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("spriteRender", spriteRender);
}

void SpriteToBoxCollider2DBoundsMapper::Start() {
    // A renderer set in the fields is kept, even one on another node; otherwise the one on this
    // node is looked up.
    if (!spriteRender)
        spriteRender = engine::Ref<engine::SpriteRenderer>(Owner().GetComponent<engine::SpriteRenderer>());
    auto* collider = Owner().GetComponent<engine::BoxCollider2D>();
    if (!collider) collider = &Owner().AddComponent<engine::BoxCollider2D>();
    boxCollider = engine::Ref<engine::BoxCollider2D>(collider);
    UpdateBounds();
}

// Does nothing until Start has set the collider. The class calls it only from there, so code that
// changes the sprite later must call it again. A renderer without a sprite gives a collider of
// size zero.
void SpriteToBoxCollider2DBoundsMapper::UpdateBounds() {
    auto* renderer = spriteRender.Get();
    auto* collider = boxCollider.Get();
    if (!renderer || !collider) return;
    const auto* sprite = renderer->Sprite();
    collider->SetSize(sprite ? sprite->Size() : glm::vec2(0));
    collider->SetOffset({0, 0});
}

}  // namespace corvel
