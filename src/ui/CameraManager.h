#pragma once

#include <string_view>

namespace corvel::engine {
class CameraComponent;
}

namespace corvel {

/// Finds the main camera, or makes one from the main-camera template when the scene has none.
class CameraManager {
public:
    static constexpr std::string_view MAIN_CAMERA_TEMPLATE = "Prefab/MainCamera";

    /// The engine's main camera; else the camera of a copy of the template, made once and kept.
    static engine::CameraComponent* Main();
    /// Among the cameras of the active scene's first root object, active or not, the first tagged as
    /// the main camera; none without such a root.
    static engine::CameraComponent* GetMainCameraInCurrentScene();
};

}  // namespace corvel
