#pragma once

#include <typeindex>
#include <vector>

#include <glm/glm.hpp>

#include "client/platform/PlayerPlatform.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace corvel {

/// The input component of a platform, alive for the whole run. Every platform reads the back key (Escape
/// on a keyboard): it closes the topmost error box or window, else steps back through the scenes; on the
/// top scenes of the game it goes back no further, and Android puts the game in the background there.
class BaseControlScheme : public engine::Component {
public:
    static constexpr engine::Key backButton = engine::Key::Escape;

    void HandleBackButtonPress();
    /// The scene types at which the back key goes back no further: the world map and the battle, added
    /// by their folders.
    static std::vector<std::type_index>& topMostGameStackScenes();

protected:
    void LateUpdate() override;
    /// The back key on one of the top scenes of the game.
    virtual void OnBackAtTopMostScene() {}
};

/// Keeps a low-pass filter of the accelerometer so that a shake can be asked for.
class MobileControlScheme : public BaseControlScheme {
public:
    static constexpr float accelerometerUpdateInterval = 0.1f;
    static constexpr float lowPassKernelWidthInSeconds = 1.0f;
    static constexpr float lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
    /// Compared with the squared length of the change.
    static constexpr float shakeDetectionThreshold = 3.0f;

    bool IsDeviceShaking() const;
    glm::vec3 LowPassValue() const { return lowPassValue; }

protected:
    void Update() override;
    void CheckIfDeviceShaking();

private:
    glm::vec3 lowPassValue{0};
    glm::vec3 acceleration{0};
    glm::vec3 deltaAcceleration{0};
};

class IosControlScheme final : public MobileControlScheme {};

/// On the top scenes of the game the back key leaves the game in the background.
class AndroidControlScheme final : public MobileControlScheme {
protected:
    void OnBackAtTopMostScene() override { DoAndroidMinimize(); }

private:
    void DoAndroidMinimize();
};

/// Holds the scheme of the run.
class ControlScheme {
public:
    static void SetupControlScheme();
    static void SetupControlScheme(Platform platformToUse);
    static void DestroyControlScheme();
    static BaseControlScheme* controlSchemeInstance();
};

}  // namespace corvel
