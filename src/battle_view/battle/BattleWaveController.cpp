#include "battle_view/battle/BattleWaveController.h"

#include <algorithm>
#include <cmath>

#include "battle/phases/WavePhases.h"
#include "battle_view/fighters/FighterController.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Rect.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace corvel {

void BattleWaveController::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("fighterControllerTemplate", fighterControllerTemplate);
}

void BattleWaveController::Awake() {
    if (auto* original = fighterControllerTemplate.Get()) original->Owner().SetActive(false);
}

void BattleWaveController::Setup(const std::shared_ptr<WavePhase>& newModel, BoardController*,
                                 MonsterAssetCollectionController*) {
    if (!newModel) return;
    wave = newModel;
    const auto* original = fighterControllerTemplate.Get();
    // A copy of the list: the wave replaces and clears its own as the battle goes on.
    const EnemyList waveEnemies = newModel->Enemies() ? *newModel->Enemies() : EnemyList{};
    for (const auto& enemy : waveEnemies) {
        if (!enemy || !original) continue;
        auto& view = engine::Instantiate(*original, &Owner(), false);
        view.Setup(enemy);
        view.Owner().SetActive(true);
        enemies.emplace_back(&view);
    }
    newModel->OnWaveStart.Add(this, &BattleWaveController::OnWaveStart);
}

void BattleWaveController::OnWaveStart(const std::shared_ptr<EnemyList>&) {
    Owner().SetActive(true);
}

void BattleWaveController::LateUpdate() {
    KeepPlatesApart();
}

void BattleWaveController::KeepPlatesApart() {
    // The gap between two plates, in pixels.
    constexpr float GAP = 4;
    const auto* main = engine::CameraComponent::Main();
    if (!main) return;
    const engine::Camera camera =
        main->View(engine::FrameRenderer::Of(engine::Application::Current()).ScreenSize());
    const glm::mat4 toScreen = camera.WorldToScreenMatrix();
    struct Shown {
        FighterController* view;
        FighterController::PlatePlace plate;
        float depth;
    };
    std::vector<Shown> shown;
    for (const auto& ref : enemies) {
        auto* view = ref.Get();
        if (!view || !view->Owner().ActiveInHierarchy()) continue;
        const auto plate = view->Plate();
        if (plate && FighterController::PlateRect(*plate, toScreen, 0))
            shown.push_back({view, *plate, camera.Depth(view->Owner().WorldPosition())});
    }
    // The nearest keep their places; each further one rises past the plates already placed.
    std::ranges::stable_sort(shown, {}, &Shown::depth);
    std::vector<engine::Rect> placed;
    for (const auto& [view, plate, depth] : shown) {
        const auto at = [&](float lift) { return *FighterController::PlateRect(plate, toScreen, lift); };
        float lift = 0;
        auto rect = at(0);
        for (std::size_t tries = 0; tries <= placed.size(); ++tries) {
            const auto covered = std::ranges::find_if(placed, [&](const engine::Rect& other) {
                return rect.min.x < other.max.x && rect.max.x > other.min.x &&
                       rect.min.y < other.max.y + GAP && rect.max.y > other.min.y;
            });
            if (covered == placed.end() || rect.Height() <= 0) break;
            // The plate is an upright rectangle: its height on the screen gives pixels to units.
            const auto raised = at(lift + 1);
            const float pixelsPerUnit = raised.min.y - rect.min.y;
            if (!(pixelsPerUnit > 0)) break;
            lift += (covered->max.y + GAP - rect.min.y) / pixelsPerUnit;
            rect = at(lift);
        }
        // Whole steps of a 256th of a unit, so that a still board sets the same lift frame after frame.
        view->SetPlateLift(std::ceil(lift * 256) / 256);
        placed.push_back(*view->PlateRect(camera, view->PlateLift()));
    }
}

}  // namespace corvel
