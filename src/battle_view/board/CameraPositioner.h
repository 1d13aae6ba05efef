#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"

namespace corvel {

/// Fits the battle camera to the screen's shape: at each new aspect ratio it moves its node to the
/// height and distance that the two curves give for that ratio, so that the board fills every screen.
class CameraPositioner final : public engine::Component {
public:
    /// The shape the board's look is drawn for: narrower screens pull the camera back from where it stands
    /// at this one.
    static constexpr float DRAWN_FOR_ASPECT = 16.0f / 9.0f;

    void Describe(engine::Fields& fields) override;

    /// How much farther along its view the camera stands than at the shape the board is drawn for, in world
    /// units: every point of the world is that much deeper. Negative where the camera comes closer.
    float PullBack() const { return pullBack; }

protected:
    void Start() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();

    engine::AnimationCurve animationCurveY, animationCurveZ;
    float aspect = 0;
    float pullBack = 0;
};

}  // namespace corvel
