#include "app/startup/ControlScheme.h"

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "foundation/scene/SceneExtensions.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel {

namespace {

struct SchemeSlot {
    engine::Ref<BaseControlScheme> instance;
    std::vector<std::type_index> topMostScenes;
};

SchemeSlot& Slot() {
    return engine::Application::Current().Service<SchemeSlot>();
}

/// This device has no accelerometer; it reads as zero, so no shake is ever seen.
glm::vec3 DeviceAcceleration() {
    return glm::vec3(0);
}

/// The window's own answer to the back key, which closes it unless its one way out is another.
template <class T>
void BackOutOfTopmost(UIStack<T>& stack) {
    auto topmost = stack.Topmost();
    topmost->OnBackButtonPressed();
}

}  // namespace

bool MobileControlScheme::IsDeviceShaking() const {
    return glm::dot(deltaAcceleration, deltaAcceleration) >= shakeDetectionThreshold;
}

void MobileControlScheme::Update() {
    CheckIfDeviceShaking();
}

void MobileControlScheme::CheckIfDeviceShaking() {
    acceleration = DeviceAcceleration();
    lowPassValue = lowPassValue + (acceleration - lowPassValue) * lowPassFilterFactor;
    deltaAcceleration = acceleration - lowPassValue;
}

std::vector<std::type_index>& BaseControlScheme::topMostGameStackScenes() {
    return Slot().topMostScenes;
}

void BaseControlScheme::LateUpdate() {
    // Read after every Update, so that what answers Escape itself first (an open list, a field being
    // typed in, the battle's open log) has taken the key.
    if (engine::EventSystem::Of(engine::Application::Current()).GetInput().KeyDown(backButton))
        HandleBackButtonPress();
}

void BaseControlScheme::HandleBackButtonPress() {
    if (LoadingScreen::InstanceExists() && LoadingScreen::IsShowing()) return;
    auto* manager = UIManager::Instance();
    if (!manager) return;
    if (manager->ErrorStack().Count() > 0) {
        BackOutOfTopmost(manager->ErrorStack());
        return;
    }
    // Before the first game scene (the landing page) there is nothing to go back from.
    const auto scene = manager->CurrentScene();
    if (!scene) return;
    if (scene->WindowStack().Count() > 0) {
        BackOutOfTopmost(scene->WindowStack());
        return;
    }
    const GameScene& current = *scene;
    const std::type_index sceneType(typeid(current));
    for (const auto& type : topMostGameStackScenes()) {
        if (type == sceneType) {
            OnBackAtTopMostScene();
            return;
        }
    }
    scene->Back();
}

void AndroidControlScheme::DoAndroidMinimize() {
    // There is no activity to send to the background on this device, so the game stays as it is.
}

void ControlScheme::SetupControlScheme() {
    SetupControlScheme(PlayerPlatform::Current());
}

void ControlScheme::SetupControlScheme(Platform platformToUse) {
    DestroyControlScheme();
    auto& app = engine::Application::Current();
    engine::Node& node = app.CreateNode("ControlScheme");
    BaseControlScheme* scheme = nullptr;
    if (platformToUse == Platform::iOS)
        scheme = &node.AddComponent<IosControlScheme>();
    else if (platformToUse == Platform::Android)
        scheme = &node.AddComponent<AndroidControlScheme>();
    else
        scheme = &node.AddComponent<BaseControlScheme>();
    Slot().instance = engine::Ref<BaseControlScheme>(scheme);
    app.KeepAcrossLoads(node);
}

void ControlScheme::DestroyControlScheme() {
    auto& slot = Slot();
    if (auto* scheme = slot.instance.Get()) SceneObjectExtensions::Dispose(scheme->Owner());
    slot.instance.Reset();
}

BaseControlScheme* ControlScheme::controlSchemeInstance() {
    return Slot().instance.Get();
}

}  // namespace corvel
