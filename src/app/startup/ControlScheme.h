#pragma once

#include <typeindex>
#include <vector>

#include <glm/glm.hpp>

#include "client/platform/PlayerPlatform.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace corvel {

/// The input component of a platform, alive for the whole run. The base does nothing; it is the scheme
/// of every platform but the two mobile ones.
class BaseControlScheme : public engine::Component {};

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

/// Gives the back key (Escape) its meaning: close the topmost error box or window, else step back
/// through the scenes, or leave the game in the background on the top scenes of the game.
class AndroidControlScheme final : public MobileControlScheme {
public:
    static constexpr engine::Key backButton = engine::Key::Escape;

    void HandleBackButtonPress();
    /// The scene types at which the back key sends the game to the background instead of going back:
    /// the world map and the battle, added by their folders.
    static std::vector<std::type_index>& topMostGameStackScenes();

protected:
    void LateUpdate() override;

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
