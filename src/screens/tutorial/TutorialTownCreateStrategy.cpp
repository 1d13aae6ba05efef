/*
 * Sets up the town for the tutorial and listens for the quest that completes this step. Creating
 * the town switches off the currency bar's buttons and the navigation, leaves one town button
 * usable with a hand on it, and subscribes to quest updates. The update handler then ends that
 * subscription and moves the guided tutorial on when a tutorial quest has started.
 */
#include "screens/tutorial/TutorialTownCreateStrategy.h"

#include "assets/content/TutorialAssets.h"
#include "data/codex/Codex.h"
#include "data/quests/QuestRecords.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "quests/QuestController.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/world/navigation/MainNavigation.h"
#include "screens/world/town/TownButton.h"
#include "ui/tutorial/TutorialPointer.h"

namespace corvel {

namespace {

/// Whether the quest's first automatic unlock condition is marked as the tutorial's.
bool IsTutorialQuest(const std::string& questID) {
    const auto content = Codex::QuestBook().Lookup(questID);
    if (!content) return false;
    // The first automatic condition decides, whatever follows it: one marked false and then one
    // marked true give false. Conditions of other kinds are passed over.
    for (const auto& criteria : content->unlockCriterias)
        if (const auto* automatic = dynamic_cast<const AutoQuestCriteriaData*>(criteria.get()))
            return automatic->isTutorial;
    return false;
}

}  // namespace

TutorialTownCreateStrategy::TutorialTownCreateStrategy(std::shared_ptr<const TutorialAsset> tutorialAsset)
    : tutorialAsset(std::move(tutorialAsset)) {}

void TutorialTownCreateStrategy::TownCreate(engine::Node& sceneRoot,
                                            const std::vector<TownButton*>& townButtons) {
    if (auto* bar = CurrencyBar::Instance()) bar->EnableButtons(false);
    if (auto* navigation = MainNavigation::Instance()) navigation->EnableNavigation(false);
    TutorialTracking::TrackGuidedTutorialSubStep(GuidedTutorialSubStepType::Town);
    auto& pointer = tutorialAsset->InstantiatePointer(&sceneRoot);

    TownButton* anton = nullptr;
    for (auto* button : townButtons) {
        if (button && button->Data() && button->Data()->displayName == BUTTON_NAME) {
            anton = button;
            break;
        }
    }
    if (!anton) return;
    // Runs only once the wanted button is found, so a town without it keeps its other buttons
    // usable.
    for (auto* button : townButtons)
        if (button && button != anton) button->Enable(false);

    // The hand ends at the top centre of Anton's button and glides down onto it from a little above.
    const auto* collider = anton->Owner().GetComponent<engine::BoxCollider2D>();
    const auto bounds = collider ? collider->WorldBounds() : engine::BoxCollider2D::Bounds{};
    // Half the height above the centre is the top edge: a centre at y 2 with a height of 1 gives
    // 2.5.
    const glm::vec3 top{bounds.center.x, bounds.center.y + bounds.size.y / 2,
                        anton->Owner().WorldPosition().z};
    const glm::vec3 local = anton->Owner().InverseTransformPoint(top);
    const glm::vec3 end{local.x, local.y, 0};
    const glm::vec3 start =
        end + glm::vec3(0, 50, 0) * TutorialPointer::CalcOthroCameraWorldSpaceToUIScreenSpaceScaler();
    pointer.SetupInLocalWorldSpace(start, end, false, true, &anton->Owner());

    auto quests = QuestController::Current();
    if (!quests) return;
    // If the town is created again before the step is done, the earlier subscription is replaced,
    // so that one update is not handled twice.
    if (questUpdates) quests->OnQuestUpdatesReceived.Remove(*questUpdates);
    // The handler holds a shared pointer to the strategy, which keeps it alive until the
    // subscription is removed. For this the strategy must itself be owned by a shared_ptr,
    // otherwise shared_from_this throws.
    questUpdates = quests->OnQuestUpdatesReceived.Add(
        [self = shared_from_this()](const std::vector<QuestStateData>& states) {
            self->OnQuestUpdatesRecieved(states);
        });
}

void TutorialTownCreateStrategy::OnQuestUpdatesRecieved(const std::vector<QuestStateData>& quests) {
    for (const auto& state : quests) {
        // Updates in another phase, or for quests the book does not know, leave the subscription
        // in place.
        if (state.phase != QuestProgressionPhase::Started || !IsTutorialQuest(state.questID)) continue;
        if (questUpdates) {
            // The exchange empties the stored number as it is handed over, so the same
            // subscription is not removed a second time. Without a controller the number is kept.
            if (auto controller = QuestController::Current())
                controller->OnQuestUpdatesReceived.Remove(*std::exchange(questUpdates, std::nullopt));
        }
        if (auto* tutorial = TutorialController::Instance())
            tutorial->GuidedTutorial().CompleteAndStartNext(GuidedTutorialType::Town);
    }
}

}  // namespace corvel
