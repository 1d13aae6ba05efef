#pragma once

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace corvel::engine {

/// A camera placed in a scene: its node gives where it stands and how it is turned, its fields how it
/// projects. The main camera is the first enabled one on an active node tagged "MainCamera"; world-space
/// canvases, sprites and colliders are seen and picked through it.
class CameraComponent final : public Component {
public:
    static constexpr std::string_view MAIN_CAMERA_TAG = "MainCamera";

    void Describe(Fields& fields) override;

    /// The main camera, or null.
    static CameraComponent* Main();

    /// The camera as plain values, filling a viewport of this many pixels.
    Camera View(glm::ivec2 viewport) const;

    bool Orthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { orthographicSize = value; }
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float value) { fieldOfView = value; }
    float NearClip() const { return nearClip; }
    float FarClip() const { return farClip; }
    void SetClipPlanes(float nearPlane, float farPlane) {
        nearClip = nearPlane;
        farClip = farPlane;
    }
    const Color& Background() const { return background; }
    void SetBackground(const Color& value) { background = value; }

private:
    bool orthographic = true;
    float orthographicSize = 5;
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background{0, 0, 0, 1};
};

}  // namespace corvel::engine
