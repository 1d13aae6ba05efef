#pragma once

#include <memory>
#include <string>

#include "battle_view/fighters/FighterRenderer.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"

namespace corvel::engine {
class MeshRenderer;
class SkeletonAnimation;
class TrackEntry;
}  // namespace corvel::engine

namespace corvel {

/// A figure of bones, with idle, attack, hurt and death animations on track 0. Its attack may carry an
/// "effect" event, the moment at which the attack's effects appear.
class SkeletalAnimatedFighterRenderer final : public FighterRenderer {
public:
    void Describe(engine::Fields& fields) override;

    /// The first skeleton on this node or below it; none when there is none.
    engine::SkeletonAnimation* Skeleton();
    engine::MeshRenderer* MeshRenderer();

    /// Queues an animation on track 0, replacing a looping one; none when nothing can be played.
    std::shared_ptr<engine::TrackEntry> PlayAnimation(const std::string& name, bool loop, bool randomFrame,
                                                      bool idleOnComplete);

    void ProvideBattleDelays(Battle& battle, const std::function<void(BattleRoutine)>& addDelay) override;
    engine::Node& RendererTransform() override;
    void OnBattleSpeedChange(float battleSpeed) override;
    int SetSortingOrder(int sortingOrder) override;
    void Idle(bool randomFrame) override;
    void Attack(Ability* ability) override;
    void SkipAttack() override {}
    void Die() override;
    void Hurt() override;
    /// There is no healing animation: the health bar and the floating number show a heal.
    void Heal() override {}
    void AttachParticle(const std::string& attachmentPoint, engine::Node& particle) override;

    /// Hides the figure once the death animation has run its length.
    engine::Routine OnWaitDie(std::shared_ptr<engine::TrackEntry> trackEntry);

protected:
    void Awake() override;

private:
    engine::Ref<engine::SkeletonAnimation> skeleton;
    float normalTimeScale = 1;
    std::string idleAnimation, attackAnimation, hurtAnimation, deathAnimation;
};

}  // namespace corvel
