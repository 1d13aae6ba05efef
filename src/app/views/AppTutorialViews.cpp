#include "app/views/AppTutorialViews.h"

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "screens/character/customize/CustomizeAppearanceWindow.h"
#include "ui/UIManager.h"
#include "world/maps/MapUtil.h"

namespace corvel {

namespace {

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
    if (step == GuidedTutorialType::CharacterCreate) {
        DoCharacterCreateStep();
        return;
    }
    engine::Log::Info("The guided tutorial's {} step is not available yet.", engine::EnumName(step));
    // A player who logs in at such a step would otherwise face no scene at all.
    if (UIManager::InstanceExists() && !UIManager::Instance()->CurrentScene()) HomeUtil::GoHome();
}

engine::Task<> AppTutorialViews::ShowTriggeredTutorial(TriggeredTutorialType kind) {
    engine::Log::Info("The {} tutorial pop-up is not available yet.", engine::EnumName(kind));
    return {};  // Nothing is shown, so nothing is waited for.
}

}  // namespace corvel
