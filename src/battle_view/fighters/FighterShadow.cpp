#include "battle_view/fighters/FighterShadow.h"

#include "battle_view/fighters/FighterRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"

namespace corvel {

void FighterShadow::Awake() {
    FollowFigure();
}

void FighterShadow::Setup(const engine::Node& parent) {
    Owner().SetLocalPosition(parent.LocalPosition());
    FollowFigure();
}

void FighterShadow::FollowFigure() {
    // The figure beside the shadow may come after it: then it is found at the set-up.
    if (render) return;
    const engine::Node* parent = Owner().Parent();
    auto* found = parent ? parent->GetComponentInChildren<FighterRenderer>() : nullptr;
    render = engine::Ref<FighterRenderer>(found);
    if (found) found->OnDeathAnimationComplete.Add(this, &FighterShadow::OnDeath);
}

void FighterShadow::SortingOrder(int order) {
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetSortingOrder(order);
}

void FighterShadow::OnDeath() {
    // The shadow goes with the first death; a figure that plays its death again leaves it gone.
    if (auto* renderer = render.Get())
        renderer->OnDeathAnimationComplete.Remove(this, &FighterShadow::OnDeath);
    Owner().SetActive(false);
}

}  // namespace corvel
