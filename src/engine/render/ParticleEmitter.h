#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/render/Renderer.h"

namespace corvel::engine {

class Sprite;

/// A small effect of sprites thrown from its node: bursts at set times and a steady rate over time and
/// over the distance the node moves, each particle with a lifetime, a speed within a cone about the node's
/// up axis, gravity, and a colour and size that change over its life. Particles live in world space and
/// face the camera. It draws from the application's random generator, so a seeded run repeats itself.
class ParticleEmitter final : public Renderer {
public:
    struct Burst {
        float time = 0;
        int count = 0;
        void Describe(Fields& fields);
    };
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
    };

    void Describe(Fields& fields) override;

    void Play();
    /// Stops emitting; the particles already out live their lives.
    void Stop();
    /// Removes every particle.
    void Clear();
    /// Throws this many particles now, playing or not, up to the maximum.
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    /// Seconds into the current cycle of the emitter's duration.
    float Time() const { return time; }
    /// Advances the effect; the frame does so with the scaled frame time.
    void Simulate(float deltaSeconds);

    const std::vector<Particle>& Particles() const { return particles; }
    std::size_t ParticleCount() const { return particles.size(); }
    /// Particles per unit the node moves, over the cycle's normalised time.
    const AnimationCurve& RateOverDistance() const { return rateOverDistance; }
    void SetRateOverDistance(AnimationCurve value) { rateOverDistance = std::move(value); }
    float RateOverTime() const { return rateOverTime; }
    void SetRateOverTime(float value) { rateOverTime = value; }
    void SetBursts(std::vector<Burst> value) { bursts = std::move(value); }
    void SetLifetime(float value) { lifetime = value; }
    void SetSpeed(float value) { speed = value; }
    void SetGravity(const glm::vec3& value) { gravity = value; }
    void SetColors(const Color& start, const Color& end) {
        startColor = start;
        endColor = end;
    }
    void SetSizes(float start, float end) {
        startSize = start;
        endSize = end;
    }
    void SetSpread(float degrees) { spread = degrees; }
    void SetLooping(bool value) { loop = value; }
    void SetDuration(float value) { duration = value; }
    void SetSprite(std::shared_ptr<engine::Sprite> value);

    std::optional<WorldBounds> Bounds() const override;
    void Draw(const WorldDrawContext& context) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void EmitOne();
    void EmitDue(float from, float to);

    // Settings.
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5;
    int maxParticles = 1000;
    float rateOverTime = 10;
    AnimationCurve rateOverDistance;
    std::vector<Burst> bursts;
    float lifetime = 1;
    float speed = 1;
    float spread = 25;
    float radius = 0;
    glm::vec3 gravity{0};
    Color startColor;
    Color endColor;
    float startSize = 0.1f;
    float endSize = 0.1f;
    Ref<engine::Sprite> sprite;
    std::shared_ptr<engine::Sprite> spriteHold;

    // State.
    bool playing = false;
    float time = 0;
    float owed = 0;  // Parts of a particle that the rates have earned but not yet thrown.
    std::optional<glm::vec3> lastPosition;
    std::vector<Particle> particles;
};

}  // namespace corvel::engine
