/*
 * Evaluates keyframe curves by cubic Hermite interpolation. Evaluate searches by time, so the keys
 * must stay sorted; the constructor and Describe both restore that order through Sort.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

#include "engine/scene/Fields.h"

namespace corvel::engine {

void AnimationCurve::Key::Describe(Fields& fields) {
    fields("time", time);
    fields("value", value);
    fields.Optional("inTangent", inTangent);
    fields.Optional("outTangent", outTangent);
}

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys(std::move(keys)) {
    Sort();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time would divide by zero, so their slope is 0.
    const float slope = t1 == t0 ? 0 : (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve({{0, value, 0, 0}});
}

void AnimationCurve::Sort() {
    // Stable, so keys at equal times keep their given order and can form a jump.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

void AnimationCurve::Describe(Fields& fields) {
    fields("keys", keys);
    Sort();
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    // The end checks leave time strictly inside the curve, so next is neither the first key nor
    // the end.
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // Tangents are slopes per unit of time, hence the span factor. Linear(0, 0, 2, 10) at time 1
    // has t 0.5 and slope 5, giving 0 + 1.25 + 5 - 1.25 = 5.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace corvel::engine
