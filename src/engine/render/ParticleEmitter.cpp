/*
 * Simulates and draws particles that live in world space. Update passes the frame time to
 * Simulate, which ages and moves the live particles, removes the expired ones, and then, while
 * playing, throws what the rates and bursts have earned. Emission ends in EmitOne, which enforces
 * the maximum. Draw and Bounds only read the resulting list.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {
namespace {

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleEmitter::Burst::Describe(Fields& fields) {
    fields("time", time);
    fields("count", count);
}

void ParticleEmitter::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Optional("playOnAwake", playOnAwake);
    fields.Optional("loop", loop);
    fields.Optional("duration", duration);
    fields.Optional("maxParticles", maxParticles);
    fields.Optional("rateOverTime", rateOverTime);
    fields.Optional("rateOverDistance", rateOverDistance);
    fields.Optional("bursts", bursts);
    fields.Optional("lifetime", lifetime);
    fields.Optional("speed", speed);
    fields.Optional("spread", spread);
    fields.Optional("radius", radius);
    fields.Optional("gravity", gravity);
    fields.Optional("startColor", startColor);
    fields.Optional("endColor", endColor);
    fields.Optional("startSize", startSize);
    fields.Optional("endSize", endSize);
    fields.Optional("sprite", sprite);
}

void ParticleEmitter::SetSprite(std::shared_ptr<engine::Sprite> value) {
    SceneChanges::Picture();
    spriteHold = std::move(value);
    sprite = Ref<engine::Sprite>(spriteHold);
}

void ParticleEmitter::Awake() {
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    // Calling Play on a playing emitter does not restart it; Stop must come first.
    if (playing) return;
    playing = true;
    time = 0;
    owed = 0;
    // Forgets where the node stood, so that a move made while stopped earns no particles by
    // distance.
    lastPosition.reset();
    EmitDue(-1, 0);  // Bursts at time 0 go out at once.
}

void ParticleEmitter::Stop() {
    playing = false;
}

void ParticleEmitter::Clear() {
    particles.clear();
    SceneChanges::Picture();
}

void ParticleEmitter::Emit(int count) {
    if (count > 0) SceneChanges::Picture();
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleEmitter::EmitOne() {
    // The negated test also refuses a NaN lifetime. At the maximum a new particle is dropped; no
    // old one makes way.
    if (std::ssize(particles) >= maxParticles || !(lifetime > 0)) return;
    auto& random = Application::Current().Rng();
    const Node& node = Owner();
    const float angle = glm::radians(random.Range(-spread, spread));
    // An angle of 0 points along the node's local up, (0, 1, 0); 90 degrees gives (-1, 0, 0).
    const glm::vec3 local{-std::sin(angle), std::cos(angle), 0};
    const glm::vec3 direction = node.TransformDirection(local);
    const float length = glm::length(direction);
    // Normalised so that the node's scale does not alter the speed; a direction collapsed to zero
    // falls back to world up.
    const glm::vec3 heading = length > 0 ? direction / length : glm::vec3(0, 1, 0);
    const glm::vec3 offset = radius > 0 ? random.InsideUnitSphere() * radius : glm::vec3(0);
    // The offset's depth is dropped, so the start points fill a flat disc in world x and y.
    particles.push_back(
        {node.WorldPosition() + glm::vec3(offset.x, offset.y, 0), heading * speed, 0, lifetime});
}

// The interval leaves out its start and includes its end, so consecutive steps throw a burst on
// their shared boundary once. Passing -1 as the start takes in bursts at time 0.
void ParticleEmitter::EmitDue(float from, float to) {
    for (const auto& burst : bursts)
        if (burst.time > from && burst.time <= to) Emit(burst.count);
}

void ParticleEmitter::Update() {
    Simulate(Application::Current().Time().deltaTime);
}

void ParticleEmitter::Simulate(float deltaSeconds) {
    if (!(deltaSeconds > 0)) return;
    // Live particles move every frame; an emitter with none and not playing draws nothing new.
    if (!particles.empty() || playing) SceneChanges::Picture();
    for (auto& particle : particles) {
        particle.age += deltaSeconds;
        // Velocity changes before position, so gravity already acts on this step's movement.
        particle.velocity += gravity * deltaSeconds;
        particle.position += particle.velocity * deltaSeconds;
    }
    // Expired particles go before new ones are thrown, which frees their places under the maximum
    // in the same step.
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (!playing) return;

    const glm::vec3 here = Owner().WorldPosition();
    const float moved = lastPosition ? glm::length(here - *lastPosition) : 0;
    lastPosition = here;
    const float cycle = duration > 0 ? duration : 1;
    const float before = time;
    time += deltaSeconds;
    // Fractions carry over between steps: at 10 a second and steps of 0.016 s each earns 0.16, so
    // the seventh reaches 1.12, throws one particle and leaves 0.12.
    owed += rateOverTime * deltaSeconds + rateOverDistance.Evaluate(std::min(time / cycle, 1.0f)) * moved;
    const int due = static_cast<int>(std::min(owed, float(maxParticles)));
    owed -= float(due);
    Emit(due);
    // Bursts run only to the cycle's end here. With a duration of 5, a step from 4.9 to 5.1 throws
    // those after 4.9 up to 5; a looping emitter then wraps to 0.1 and throws those from 0 to 0.1.
    EmitDue(before, std::min(time, cycle));
    if (time >= cycle) {
        if (loop) {
            time = std::fmod(time, cycle);
            EmitDue(-1, time);  // The next cycle's early bursts.
        } else {
            time = cycle;
            playing = false;
        }
    }
}

std::optional<WorldBounds> ParticleEmitter::Bounds() const {
    if (particles.empty()) return std::nullopt;
    glm::vec3 low = particles.front().position, high = low;
    for (const auto& particle : particles) {
        low = glm::min(low, particle.position);
        high = glm::max(high, particle.position);
    }
    // A quad's corner lies about 0.71 of its size from its centre, so a margin of the larger full
    // size holds it whichever way the camera turns it.
    const float margin = std::max(std::abs(startSize), std::abs(endSize));
    return WorldBounds{low, high}.Expanded(margin);
}

void ParticleEmitter::Draw(const WorldDrawContext& context) {
    if (particles.empty()) return;
    const auto* shown = sprite.Get();
    const auto* material = GetMaterial();
    // The sprite's texture comes first, then the material's; with neither the source is null.
    const auto source = shown ? shown->SourceTexture() : material ? material->MainTexture() : nullptr;
    context.list.Begin(context.State(DrawTexture(source)));
    const Rect uv = shown ? shown->OuterUv() : Rect{{0, 0}, {1, 1}};
    const glm::vec3 right = context.camera.Right();
    const glm::vec3 up = context.camera.Up();
    for (const auto& particle : particles) {
        const float life = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
        const float half = (startSize + (endSize - startSize) * life) * 0.5f;
        // Skips sizes that are zero, negative or NaN.
        if (!(half > 0)) continue;
        // Built from the camera's own axes, which makes the quads face it.
        const glm::vec3 across = right * half, above = up * half;
        const glm::vec3& p = particle.position;
        context.list.AddQuad(context.world,
                             {p - across - above, p - across + above, p + across + above, p + across - above},
                             uv, DrawColor(Mix(startColor, endColor, life)));
    }
}

}  // namespace corvel::engine
