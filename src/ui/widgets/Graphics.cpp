#include "ui/widgets/Graphics.h"

#include <stdexcept>

#include "engine/render/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace corvel {

const std::vector<engine::Ref<engine::Graphic>>& MultiImageButton::Graphics() {
    if (!gathered) RegrabGraphics();
    return graphics;
}

void MultiImageButton::RegrabGraphics() {
    graphics.clear();
    gathered = false;
    auto* target = TargetGraphic();
    if (!target) return;
    engine::Node* parent = target->Owner().Parent();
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
    engine::Color target{0, 0, 0, 1};
    switch (state) {
        case engine::SelectionState::Normal:
        case engine::SelectionState::Highlighted:
        case engine::SelectionState::Pressed:
        case engine::SelectionState::Disabled:
            target = Colors().For(state);
            break;
    }
    if (!OwnerOrNull() || !Owner().ActiveInHierarchy()) return;
    if (Transition() != engine::SelectableTransition::ColorTint)
        throw std::logic_error("a multi-image button only tints its graphics");
    const float multiplier = Colors().colorMultiplier;
    ColorTween({target.r * multiplier, target.g * multiplier, target.b * multiplier, target.a * multiplier},
               instant);
}

void SpriteToBoxCollider2DBoundsMapper::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("spriteRender", spriteRender);
}

void SpriteToBoxCollider2DBoundsMapper::Start() {
    if (!spriteRender)
        spriteRender = engine::Ref<engine::SpriteRenderer>(Owner().GetComponent<engine::SpriteRenderer>());
    auto* collider = Owner().GetComponent<engine::BoxCollider2D>();
    if (!collider) collider = &Owner().AddComponent<engine::BoxCollider2D>();
    boxCollider = engine::Ref<engine::BoxCollider2D>(collider);
    UpdateBounds();
}

void SpriteToBoxCollider2DBoundsMapper::UpdateBounds() {
    auto* renderer = spriteRender.Get();
    auto* collider = boxCollider.Get();
    if (!renderer || !collider) return;
    const auto* sprite = renderer->Sprite();
    collider->SetSize(sprite ? sprite->Size() : glm::vec2(0));
    collider->SetOffset({0, 0});
}

}  // namespace corvel
