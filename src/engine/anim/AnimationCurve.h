#pragma once

#include <vector>

namespace corvel::engine {

class Fields;

/// A value over time through keyframes with tangents (cubic Hermite), held at the ends.
class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
        void Describe(Fields& fields);
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);
    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float value);

    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return keys; }
    void Describe(Fields& fields);

private:
    void Sort();
    std::vector<Key> keys;
};

}  // namespace corvel::engine
