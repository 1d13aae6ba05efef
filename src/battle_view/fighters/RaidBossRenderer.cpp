/*
 * Plays a boss's idle loop and interrupts it from time to time with a triggered animation. Awake
 * finds the skeleton, starts the idle and sets the first interval; Update waits for that interval
 * on the server clock and picks an attack or the hurt animation. The triggeredPlaying flag then
 * stops further picks until the animation's end event clears it and sets a new interval.
 */
#include "battle_view/fighters/RaidBossRenderer.h"

#include <cmath>

#include "data/time/ServerTime.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Application.h"
#include "engine/scene/Fields.h"

namespace corvel {

namespace {
constexpr int TRACK = 0;
/// The share of triggered animations that are attacks; the rest are the hurt animation.
constexpr float HURT_SHARE = 0.25f;
}  // namespace

void SerializedSkeletalAnimation::Describe(engine::Fields& fields) {
    fields("name", name);
}

void SerializedSkeletalAnimation::Initialize(const engine::SkeletonData& data) {
    animation = data.FindAnimation(name);
}

void SerializedSkeletalAnimation::Initialize(const engine::SkeletonAnimation& skeleton) {
    // A skeleton without data clears any earlier result, so no pointer from other data is left
    // behind.
    if (const auto* data = skeleton.Data())
        Initialize(*data);
    else
        animation = nullptr;
}

void SerializedSkeletalAnimation::Intialize(const engine::SkeletonData& data,
                                            std::vector<SerializedSkeletalAnimation>& items) {
    for (auto& item : items) item.Initialize(data);
}

void RaidBossRenderer::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("animationInterval", animationInterval);
    fields.Optional("idleAnimation", idleAnimation);
    fields.Optional("attackAnimations", attackAnimations);
    fields.Optional("hurtAnimation", hurtAnimation);
}

void RaidBossRenderer::Awake() {
    if (auto* found = GetComponent<engine::SkeletonAnimation>()) {
        skeleton = engine::Ref<engine::SkeletonAnimation>(found);
        if (const auto* data = found->Data()) SerializedSkeletalAnimation::Intialize(*data, attackAnimations);
    }
    // Idle plays through the stored skeleton, so it has to come after the lookup. Without a
    // skeleton it does nothing.
    Idle();
    SetNextTime();
}

void RaidBossRenderer::SetNextTime() {
    nextCheck = ServerTime::Now();
    // Whole seconds, the upper bound left out; an interval of (5, 5) always waits 5.
    const auto whole = [](float value) {
        // The clamp comes before the cast because converting a float outside the range of int is
        // undefined; infinities and NaN become 0. An interval of (3.9, 7.2) is cut to 3 and 7 and
        // so yields 3, 4, 5 or 6 seconds.
        return std::isfinite(value) ? static_cast<int>(std::clamp(value, -1e6f, 1e6f)) : 0;
    };
    nextInterval =
        engine::Application::Current().Rng().Range(whole(animationInterval.x), whole(animationInterval.y));
}

void RaidBossRenderer::Update() {
    // An empty attack list turns off the hurt animation here as well.
    if (attackAnimations.empty() || triggeredPlaying) return;
    if (ServerTime::Now() - nextCheck < std::chrono::seconds(nextInterval)) return;
    auto& random = engine::Application::Current().Rng();
    const float draw = random.Value();
    // Draws above 0.25 choose an attack, about three in four; a draw of exactly 0.25 plays the
    // hurt animation.
    if (draw > HURT_SHARE) {
        const int index = random.Range(0, static_cast<int>(attackAnimations.size()));
        PlayTriggered(attackAnimations[static_cast<std::size_t>(index)].Name());
    } else {
        PlayTriggered(hurtAnimation);
    }
}

void RaidBossRenderer::PlayTriggered(const std::string& name) {
    auto* figure = skeleton.Get();
    // Clearing first makes the new animation start now, where it would otherwise queue behind a
    // one-shot still playing.
    if (figure && figure->State()) figure->State()->ClearTrack(TRACK);
    auto entry = PlayAnimation(name, false);
    if (!entry) {
        // When nothing could be played a new interval is set all the same, so the attempt isn't
        // repeated every frame.
        SetNextTime();
        return;
    }
    triggeredPlaying = true;
    // The entry ends when it has played, or when Hurt cuts it short; either way the interval counts anew.
    entry->OnEnd.AddOnce([life = weak_from_this(), this](engine::TrackEntry&) {
        // The entry may outlive the component, so the weak pointer is tested before any member is
        // touched.
        if (life.expired() || IsDestroyed()) return;
        triggeredPlaying = false;
        SetNextTime();
    });
}

std::shared_ptr<engine::TrackEntry> RaidBossRenderer::PlayAnimation(const std::string& name, bool loop) {
    auto* figure = skeleton.Get();
    if (name.empty() || !figure || !figure->State()) return nullptr;
    auto& state = *figure->State();
    // A looping entry is removed so that the new one needn't wait behind it; a one-shot is left to
    // finish, and the new animation queues after it.
    if (auto current = state.GetCurrent(TRACK); current && current->Loop()) state.ClearTrack(TRACK);
    auto entry = state.AddAnimation(TRACK, name, loop);
    // The idle loop is queued behind a one-shot so that the figure returns to it unaided.
    if (entry && !loop && !idleAnimation.empty()) state.AddAnimation(TRACK, idleAnimation, true);
    return entry;
}

void RaidBossRenderer::Idle() {
    PlayAnimation(idleAnimation, true);
}

void RaidBossRenderer::Hurt() {
    // Whatever is on the track is cut off, attacks included, so the hurt animation shows at once.
    if (auto* figure = skeleton.Get(); figure && figure->State()) figure->State()->ClearTrack(TRACK);
    PlayAnimation(hurtAnimation, false);
}

}  // namespace corvel
