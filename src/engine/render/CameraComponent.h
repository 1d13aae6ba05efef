#pragma once

#include "engine/core/SceneChanges.h"

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace corvel::engine {

/// A camera placed in a scene: its node gives where it stands and how it is turned, its fields how it
/// projects. The main camera is the first enabled one on an active node tagged "MainCamera"; world-space
/// canvases, sprites and colliders are seen and picked through it. Cameras draw to the screen in the order
/// of their depths, the deepest on top, each seeing the node layers in its culling mask. A camera with a
/// target texture draws only into it, and only when told to Render.
class Texture;

class CameraComponent final : public Component {
public:
    static constexpr std::string_view MAIN_CAMERA_TAG = "MainCamera";

    void Describe(Fields& fields) override;

    /// The main camera, or null.
    static CameraComponent* Main();

    /// The camera as plain values, filling a viewport of this many pixels.
    Camera View(glm::ivec2 viewport) const;

    bool Orthographic() const { return orthographic; }
    void SetOrthographic(bool value) { SceneChanges::Set(orthographic, value); }
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { SceneChanges::Set(orthographicSize, value); }
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float value) { SceneChanges::Set(fieldOfView, value); }
    float NearClip() const { return nearClip; }
    float FarClip() const { return farClip; }
    void SetClipPlanes(float nearPlane, float farPlane) {
        nearClip = nearPlane;
        farClip = farPlane;
        SceneChanges::Picture();
    }
    const Color& Background() const { return background; }
    void SetBackground(const Color& value) { SceneChanges::Set(background, value); }
    float Depth() const { return depth; }
    void SetDepth(float value) { SceneChanges::Set(depth, value); }
    /// One bit for each node layer that the camera sees.
    std::uint32_t CullingMask() const { return cullingMask; }
    void SetCullingMask(std::uint32_t value) { SceneChanges::Set(cullingMask, value); }
    bool Sees(const Node& node) const;

    /// The render target drawn into instead of the screen, or null.
    Texture* TargetTexture() const { return targetRef.Get(); }
    /// Throws std::invalid_argument for a texture that is not a render target.
    void SetTargetTexture(std::shared_ptr<Texture> value);
    /// Draws what the camera sees into its target texture now, and reads the pixels back into it, so that
    /// they can be copied into a picture that outlives the target. Throws std::logic_error without a target.
    void Render() const;
    /// The camera as plain values for its target texture, or for the screen without one.
    Camera TargetView(glm::ivec2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool orthographic = true;
    float orthographicSize = 5;
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background{0, 0, 0, 1};
    float depth = 0;
    std::uint32_t cullingMask = ~0u;
    Ref<Texture> targetRef;
    std::shared_ptr<Texture> targetTexture;
};

}  // namespace corvel::engine
