/*
 * Plays a fighter's animations on a skeleton. Attack, Hurt and Die clear the track and then go
 * through PlayAnimation, which queues the animation and, for attacks and hurts, the idle loop
 * behind it. An attack's effects start either from an event in the animation or straight away, and
 * a death ends in a routine that hides the figure and raises OnDeathAnimationComplete. The
 * skeleton is looked up on demand and may be missing, so its users test it for null.
 */
#include "battle_view/fighters/SkeletalAnimatedFighterRenderer.h"

#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "battle/phases/TurnPhases.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace corvel {

namespace {
/// However long an animation is, the turn waits this long for it.
constexpr float ANIMATION_WAIT_SECONDS = 0.5f;
constexpr int TRACK = 0;
}  // namespace

void SkeletalAnimatedFighterRenderer::Describe(engine::Fields& fields) {
    FighterRenderer::Describe(fields);
    fields.Optional("idleAnimation", idleAnimation);
    fields.Optional("attackAnimation", attackAnimation);
    fields.Optional("hurtAnimation", hurtAnimation);
    fields.Optional("deathAnimation", deathAnimation);
}

void SkeletalAnimatedFighterRenderer::Awake() {
    FighterRenderer::Awake();
    // The skeleton's own speed is read here, before any battle speed is applied, since
    // OnBattleSpeedChange multiplies this value.
    if (auto* found = Skeleton()) normalTimeScale = found->TimeScale();
}

engine::SkeletonAnimation* SkeletalAnimatedFighterRenderer::Skeleton() {
    // A found skeleton is remembered, inactive ones included. When there was none, or the
    // remembered one is gone, the next call searches again.
    if (auto* stored = skeleton.Get()) return stored;
    auto* found = Owner().GetComponentInChildren<engine::SkeletonAnimation>(engine::Search::IncludeInactive);
    skeleton = engine::Ref<engine::SkeletonAnimation>(found);
    return found;
}

engine::MeshRenderer* SkeletalAnimatedFighterRenderer::MeshRenderer() {
    auto* found = Skeleton();
    return found ? found->MeshRenderer() : nullptr;
}

engine::Node& SkeletalAnimatedFighterRenderer::RendererTransform() {
    auto* found = Skeleton();
    // A reference has to be returned, so without a skeleton this node stands in for the figure.
    return found ? found->Owner() : Owner();
}

std::shared_ptr<engine::TrackEntry> SkeletalAnimatedFighterRenderer::PlayAnimation(const std::string& name,
                                                                                   bool loop,
                                                                                   bool randomFrame,
                                                                                   bool idleOnComplete) {
    auto* figure = Skeleton();
    if (name.empty() || !figure || !figure->State()) return nullptr;
    auto& state = *figure->State();
    // Only a loop is thrown out here. A one-shot keeps playing and the new animation queues behind
    // it, which is why callers that must start at once clear the track first.
    if (auto current = state.GetCurrent(TRACK); current && current->Loop()) state.ClearTrack(TRACK);
    auto entry = state.AddAnimation(TRACK, name, loop);
    if (!entry) return nullptr;
    // Figures that idle together are thus out of step: a 2-second loop with a fraction of 0.25
    // starts at 0.5 seconds. The fraction stays below 1, so the start is never the loop's end.
    if (randomFrame) entry->SetTrackTime(entry->AnimationEnd() * RandomFraction());
    if (!loop && idleOnComplete && !idleAnimation.empty()) state.AddAnimation(TRACK, idleAnimation, true);
    return entry;
}

void SkeletalAnimatedFighterRenderer::ProvideBattleDelays(
    Battle& battle, const std::function<void(BattleRoutine)>& addDelay) {
    auto* figure = Skeleton();
    if (!battle.GetActivePhase<WaitForAttackToFinishPhase>() || !figure || !figure->State()) return;
    auto& state = *figure->State();
    for (int track = 0; track < state.TrackCount(); ++track) {
        const auto entry = state.GetCurrent(track);
        // Loops are passed over, since an idle figure would otherwise hold up the turn. Each track
        // with a one-shot adds its own wait, so two such tracks add two.
        if (entry && !entry->Loop()) addDelay(WaitBattleSeconds(ANIMATION_WAIT_SECONDS));
    }
}

void SkeletalAnimatedFighterRenderer::OnBattleSpeedChange(float battleSpeed) {
    // The speed is applied to the stored original and not to the current scale, so changes don't
    // pile up: an original of 1.2 goes to 2.4 at speed 2 and back to 1.2 at speed 1.
    if (auto* figure = Skeleton()) figure->SetTimeScale(normalTimeScale * battleSpeed);
}

int SkeletalAnimatedFighterRenderer::SetSortingOrder(int sortingOrder) {
    if (auto* figure = Skeleton()) figure->SetSortingOrder(sortingOrder);
    // The whole skeleton is given a single order, so the highest one in use is the one passed in.
    return sortingOrder;
}

void SkeletalAnimatedFighterRenderer::Idle(bool randomFrame) {
    PlayAnimation(idleAnimation, true, randomFrame, false);
}

void SkeletalAnimatedFighterRenderer::Attack(Ability* ability) {
    auto* figure = Skeleton();
    // An animation still running is cut off, so that the attack doesn't wait behind it.
    if (figure && figure->State()) figure->State()->ClearTrack(TRACK);
    const auto entry = PlayAnimation(attackAnimation, false, false, true);
    // Without an attack to carry the strike's event, the effects start at once.
    if (!entry || !figure || !figure->Data() || !figure->Data()->HasEvent(EFFECT_EVENT)) {
        CreateParticleEffects(ability);
        return;
    }
    // The handler holds the ability weakly, so a pending event doesn't keep it alive. If the
    // ability or the renderer has gone by then, or no ability was given, the event starts no
    // effects.
    const std::weak_ptr<Ability> used = ability ? ability->weak_from_this() : std::weak_ptr<Ability>();
    entry->OnEvent.Add([self = engine::Ref<SkeletalAnimatedFighterRenderer>(this), used](
                           engine::TrackEntry&, const std::string& name) {
        auto* renderer = self.Get();
        const auto alive = used.lock();
        // Events with other names are ignored.
        if (renderer && alive && name == EFFECT_EVENT) renderer->CreateParticleEffects(alive.get());
    });
}

void SkeletalAnimatedFighterRenderer::Hurt() {
    if (auto* figure = Skeleton(); figure && figure->State()) figure->State()->ClearTrack(TRACK);
    PlayAnimation(hurtAnimation, false, false, true);
}

void SkeletalAnimatedFighterRenderer::Die() {
    if (auto* figure = Skeleton(); figure && figure->State()) figure->State()->ClearTrack(TRACK);
    // No idle is queued after the death, so the figure doesn't stand up again before it is hidden.
    auto entry = PlayAnimation(deathAnimation, false, false, false);
    // The routine starts even without an entry; it then skips the wait, so listeners such as the
    // shadow still hear of the death.
    engine::Scheduler::Of(engine::Application::Current()).Start(*this, OnWaitDie(std::move(entry)));
}

engine::Routine SkeletalAnimatedFighterRenderer::OnWaitDie(std::shared_ptr<engine::TrackEntry> trackEntry) {
    if (trackEntry) co_yield engine::WaitForSeconds{trackEntry->AnimationEnd()};
    // The figure is hidden before the event is raised, so listeners find it already out of sight.
    // Only its drawing is switched off; this node stays active.
    if (auto* figure = Skeleton()) figure->SetRendererEnabled(false);
    OnDeathAnimationComplete.Raise();
}

void SkeletalAnimatedFighterRenderer::AttachParticle(const std::string& attachmentPoint,
                                                     engine::Node& particle) {
    auto* figure = Skeleton();
    const auto bone = figure ? figure->BonePosition(attachmentPoint) : std::nullopt;
    // An attachment point that matches no bone, or a missing skeleton, leaves the particle without
    // a place, so it is destroyed and not left at a wrong spot.
    if (!bone) {
        engine::Application::Current().Destroy(particle);
        return;
    }
    // The position is local, which relies on CreateParticleEffects having already made the
    // particle a child of the figure's node.
    particle.SetLocalPosition({bone->x, bone->y, 0.f});
}

}  // namespace corvel
