/*
 * Draws a repeatable stream of numbers from 64 bits of state and shapes it into whole numbers,
 * floats and points. Everything goes through NextBits, so the same seed and the same order of
 * calls give the same results.
 */
#include "engine/core/Random.h"

namespace corvel::engine {

// A permuted congruential generator: small, fast and the same on every platform, unlike the
// standard distributions.
void Random::Seed(std::uint64_t seed) {
    state = 0;
    // The increment must be odd for the state to run through its full period.
    increment = (seed << 1u) | 1u;
    NextBits();
    state += seed;
    NextBits();
}

std::uint32_t Random::NextBits() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ull + increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined at rotation 0, into a shift by 0.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
    // For a span of 10 the limit is 6: draws 0 to 5 are thrown away, which leaves a whole multiple
    // of 10.
    std::uint32_t bits = NextBits();
    while (bits < limit) bits = NextBits();
    return static_cast<int>(static_cast<std::int64_t>(min) + bits % span);
}

float Random::Value() {
    constexpr std::uint32_t steps = (1u << 24) - 1;
    return static_cast<float>(NextBits() >> 8) / static_cast<float>(steps);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

glm::vec3 Random::InsideUnitSphere() {
    // Corners of the cube are drawn again, so a call takes three numbers or a multiple of three.
    for (;;) {
        const glm::vec3 point{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(point, point) <= 1.f) return point;
    }
}

}  // namespace corvel::engine
