/*
 * Plays a fighter's named animation states and gives the battle turn a wait to cover them. Awake
 * finds the animation player on the same node and remembers its speed. Idle, attack, hurt and
 * death requests then go through PlayAnimation, while battle speed changes scale the remembered
 * speed. Dying also starts a routine that later deactivates the node and raises the completion
 * event.
 */
#include "battle_view/fighters/StateAnimatedFighterRenderer.h"

#include <climits>

#include "battle/core/Battle.h"
#include "battle/phases/TurnPhases.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace corvel {

namespace {
/// However long a state is, the turn waits this long for it, after the frame that started it.
constexpr float ANIMATION_WAIT_SECONDS = 0.5f;

BattleRoutine WaitForFrameThenAnimation() {
    co_yield Pause{};
    co_yield WaitBattleSeconds(ANIMATION_WAIT_SECONDS);
}
}  // namespace

void StateAnimatedFighterRenderer::Describe(engine::Fields& fields) {
    FighterRenderer::Describe(fields);
    fields.Optional("idleAnimation", idleAnimation);
    fields.Optional("attackAnimation", attackAnimation);
    fields.Optional("hurtAnimation", hurtAnimation);
    fields.Optional("deathAnimation", deathAnimation);
    fields.Optional("rendererTransform", rendererTransform);
}

void StateAnimatedFighterRenderer::Awake() {
    FighterRenderer::Awake();
    if (auto* player = GetComponent<engine::AnimationPlayer>()) {
        animator = engine::Ref<engine::AnimationPlayer>(player);
        // Kept as the base for OnBattleSpeedChange, so that changes do not compound: with a base
        // of 1.5, battle speeds 2 and then 3 give 3 and 4.5, not 9.
        normalTimeScale = player->Speed();
    }
}

void StateAnimatedFighterRenderer::PlayAnimation(const std::string& name, bool randomFrame) {
    auto* player = animator.Get();
    // The animation names are optional, so an empty one is skipped. Die still hides the figure
    // then, because its routine does not depend on the player.
    if (name.empty() || !player) return;
    if (randomFrame)
        player->Play(name, -1, RandomFraction());
    else
        player->Play(name);
}

void StateAnimatedFighterRenderer::ProvideBattleDelays(Battle& battle,
                                                       const std::function<void(BattleRoutine)>& addDelay) {
    if (battle.GetPhaseIsActive<WaitForAttackToFinishPhase>()) addDelay(WaitForFrameThenAnimation());
}

engine::Node& StateAnimatedFighterRenderer::RendererTransform() {
    auto* node = rendererTransform.Get();
    return node ? *node : Owner();
}

void StateAnimatedFighterRenderer::OnBattleSpeedChange(float battleSpeed) {
    if (auto* player = animator.Get()) player->SetSpeed(normalTimeScale * battleSpeed);
}

// The order is added to what each sprite has now, so a second call lifts the figure further.
// Sprites at 0 and 2 lifted by 10 become 10 and 12, and 12 is returned. Disabled sprites are
// neither moved nor counted; with none enabled the result is INT_MIN.
int StateAnimatedFighterRenderer::SetSortingOrder(int sortingOrder) {
    int highest = INT_MIN;
    for (auto* sprite : Owner().GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (!sprite->Enabled()) continue;
        sprite->SetSortingOrder(sprite->SortingOrder() + sortingOrder);
        highest = std::max(highest, sprite->SortingOrder());
    }
    return highest;
}

void StateAnimatedFighterRenderer::Die() {
    PlayAnimation(deathAnimation, false);
    engine::Scheduler::Of(engine::Application::Current()).Start(*this, OnWaitDie());
}

engine::Routine StateAnimatedFighterRenderer::OnWaitDie() {
    co_yield engine::WaitForEndOfFrame{};
    co_yield engine::WaitForSeconds{ANIMATION_WAIT_SECONDS};
    // The node goes inactive before the event is raised, so handlers find the figure already
    // hidden.
    Owner().SetActive(false);
    OnDeathAnimationComplete.Raise();
}

}  // namespace corvel
