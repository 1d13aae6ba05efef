#include "app/views/AppTutorialViews.h"

#include "assets/content/TutorialAssets.h"
#include "battle_view/scene/BattleScene.h"
#include "engine/core/Application.h"
#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "screens/character/customize/CustomizeAppearanceWindow.h"
#include "ui/UIManager.h"
#include "ui/tutorial/TutorialCinematic.h"
#include "world/maps/MapUtil.h"

namespace corvel {

namespace {

/// A step that cannot be played leaves no scene half made; a player who would otherwise face no scene at
/// all goes home, and the next log-in starts the step again.
void GoHomeIfNowhere() {
    if (UIManager::InstanceExists() && !UIManager::Instance()->CurrentScene()) HomeUtil::GoHome();
}

/// The battle step: the first cinematic plays over the tutorial battle's scene while it loads, and the
/// scripted battle begins when the cinematic ends.
void DoBattleStep() {
    std::shared_ptr<FTUETutorialAsset> asset;
    try {
        asset = TutorialAssets::FTUETutorialAssetAsync().WaitForValue("Should have been preloaded");
    } catch (const std::exception& error) {
        engine::Log::Error("The tutorial battle cannot start: {}", error.what());
        GoHomeIfNowhere();
        return;
    }
    auto start = BattleScene::LoadTutorialBattle();
    if (!start) {
        GoHomeIfNowhere();
        return;
    }
    TutorialCinematic* cinematic = nullptr;
    try {
        cinematic = &asset->InstantiateCinematic();
    } catch (const std::exception& error) {
        // The cinematic only leads into the battle, which goes on without it.
        engine::Log::Error("The first cinematic cannot be shown: {}", error.what());
        start();
        return;
    }
    const engine::Ref<TutorialCinematic> shown(cinematic);
    cinematic->ShowFirstCinematic([shown, start] {
        if (auto* live = shown.Get()) engine::Application::Current().Destroy(live->Owner());
        start();
    });
}

/// The character step: the hero wakes in the first town and is shaped there. The cinematic between the
/// battle and the town is not played yet, so the battle's end is reported as the step begins.
void DoCharacterCreateStep() {
    TutorialTracking::TrackGuidedTutorialSubStep(GuidedTutorialSubStepType::BattleEnd);
    // The window opens over whatever scene comes next, which is the town's.
    UIManager::Instance()->OnSceneChanged.AddOnce(
        [](const std::shared_ptr<GameScene>&, const std::shared_ptr<GameScene>&) {
            CustomizeAppearanceWindowUIAsset::LoadTutorial();
        });
    TownUtil::OpenTown(TownUtil::DEFAULT_TOWN);
}

}  // namespace

void AppTutorialViews::StartGuidedStep(GuidedTutorialType step) {
    if (step == GuidedTutorialType::Battle) {
        DoBattleStep();
        return;
    }
    if (step == GuidedTutorialType::CharacterCreate) {
        DoCharacterCreateStep();
        return;
    }
    engine::Log::Info("The guided tutorial's {} step is not available yet.", engine::EnumName(step));
    GoHomeIfNowhere();
}

engine::Task<> AppTutorialViews::ShowTriggeredTutorial(TriggeredTutorialType kind) {
    engine::Log::Info("The {} tutorial pop-up is not available yet.", engine::EnumName(kind));
    return {};  // Nothing is shown, so nothing is waited for.
}

}  // namespace corvel
