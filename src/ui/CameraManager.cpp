/*
 * Looks for the main camera in steps, each tried only when the one before gave nothing: the
 * engine's own, the copy kept from an earlier call, then a new copy of the template. The kept copy
 * lives in an application service, so a second call does not make a second one.
 */
#include "ui/CameraManager.h"

#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Scene.h"

namespace corvel {

namespace {
/// The camera made from the template, kept by the application.
struct MadeMainCamera {
    engine::Ref<engine::CameraComponent> camera;
};
}  // namespace

engine::CameraComponent* CameraManager::Main() {
    if (auto* main = engine::CameraComponent::Main()) return main;
    auto& app = engine::Application::Current();
    auto& made = app.Service<MadeMainCamera>();
    // Covers a kept camera that the engine does not report as its main one.
    if (auto* kept = made.camera.Get()) return kept;
    auto original = app.Resources().Template(MAIN_CAMERA_TEMPLATE);
    if (!original) return nullptr;
    auto copy = engine::Instantiate(*original, nullptr);
    copy->SetActive(true);
    app.KeepAcrossLoads(*copy);
    made.camera = engine::Ref<engine::CameraComponent>(
        copy->GetComponentInChildren<engine::CameraComponent>(engine::Search::IncludeInactive));
    return made.camera.Get();
}

engine::CameraComponent* CameraManager::GetMainCameraInCurrentScene() {
    auto& scene = engine::Application::Current().ActiveScene();
    if (!scene.IsLoaded() || scene.Roots().empty()) return nullptr;
    for (auto* camera : scene.Roots().front()->GetComponentsInChildren<engine::CameraComponent>(
             engine::Search::IncludeInactive))
        if (camera->Owner().Tag() == engine::CameraComponent::MAIN_CAMERA_TAG) return camera;
    return nullptr;
}

}  // namespace corvel
