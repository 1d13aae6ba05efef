#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace corvel::engine {

/// The program's one random generator, seedable so that a test can replay a run. The draw order of a
/// caller is part of its behaviour: each call takes exactly one or two numbers from the stream.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x9e3779b97f4a7c15ull) { Seed(seed); }

    void Seed(std::uint64_t seed);
    /// 32 uniformly distributed bits.
    std::uint32_t NextBits();
    /// A whole number from min up to but excluding max; min when max <= min.
    int Range(int min, int max);
    /// A float from min to max, both included.
    float Range(float min, float max);
    /// A float from 0 to 1, both included.
    float Value();
    /// A point inside the unit sphere.
    glm::vec3 InsideUnitSphere();

private:
    std::uint64_t state = 0;
    std::uint64_t increment = 0;
};

}  // namespace corvel::engine
