#pragma once

#include "battle_view/fighters/FighterRenderer.h"
#include "engine/core/Ref.h"

namespace corvel::engine {
class MeshRenderer;
class Renderer;
}  // namespace corvel::engine

namespace corvel {

/// A still figure: one picture, no animations. Death hides it at once.
class DefaultFighterRenderer final : public FighterRenderer {
public:
    /// The renderer that draws the figure: the one on this node, else the first below it.
    engine::Renderer* MeshRenderer();

    engine::Node& RendererTransform() override { return Owner(); }
    int SetSortingOrder(int sortingOrder) override;
    void Idle(bool) override {}
    void Attack(Ability*) override {}
    void SkipAttack() override {}
    void Die() override;
    void Hurt() override {}
    void Heal() override {}
    void AttachParticle(const std::string&, engine::Node&) override {}

private:
    engine::Ref<engine::Renderer> meshRenderer;
};

}  // namespace corvel
