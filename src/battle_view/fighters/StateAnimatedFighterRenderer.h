#pragma once

#include <string>

#include "battle_view/fighters/FighterRenderer.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"

namespace corvel::engine {
class AnimationPlayer;
}

namespace corvel {

/// A figure of several sprites moved by named animation states: idle, attack, hurt and death. The
/// states' own transitions bring it back to idle.
class StateAnimatedFighterRenderer final : public FighterRenderer {
public:
    void Describe(engine::Fields& fields) override;

    void PlayAnimation(const std::string& name, bool randomFrame);

    void ProvideBattleDelays(Battle& battle, const std::function<void(BattleRoutine)>& addDelay) override;
    engine::Node& RendererTransform() override;
    void OnBattleSpeedChange(float battleSpeed) override;
    /// Lifts every sprite of the figure by the order, keeping their layering among themselves.
    int SetSortingOrder(int sortingOrder) override;
    void Idle(bool randomFrame) override { PlayAnimation(idleAnimation, randomFrame); }
    void Attack(Ability*) override { PlayAnimation(attackAnimation, false); }
    void SkipAttack() override {}
    void Die() override;
    void Hurt() override { PlayAnimation(hurtAnimation, false); }
    /// There is no healing state: the health bar and the floating number show a heal.
    void Heal() override {}
    void AttachParticle(const std::string&, engine::Node&) override {}

    /// Hides the figure once the death state has had its time.
    engine::Routine OnWaitDie();

protected:
    void Awake() override;

private:
    std::string idleAnimation, attackAnimation, hurtAnimation, deathAnimation;
    engine::Ref<engine::AnimationPlayer> animator;
    float normalTimeScale = 1;
    engine::Ref<engine::Node> rendererTransform;
};

}  // namespace corvel
