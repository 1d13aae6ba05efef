#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"

namespace corvel {

/// Fits the battle camera to the screen's shape: at each new aspect ratio it moves its node to the
/// height and distance that the two curves give for that ratio, so that the board fills every screen.
class CameraPositioner final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void Start() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();

    engine::AnimationCurve animationCurveY, animationCurveZ;
    float aspect = 0;
};

}  // namespace corvel
