/*
 * Joins the quest system to the application. RegisterQuestTypes only registers a maker and a start
 * request; when the maker runs, it creates the controller and a sink, and hands both to the root.
 * From then on the root's events pass through the sink to the matching listener of the controller,
 * which turns them into quest actions. The sink also answers questions the other way, giving quest
 * states by phase and telling whether a tutorial instance is active.
 */
#include "quests/QuestTypes.h"

#include <algorithm>

#include "battle/core/Battle.h"
#include "client/requests/RequestConstants.h"
#include "client/root/Corvel2.h"
#include "client/server/ServerResponseHandler.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestListeners.h"
#include "quests/QuestStorage.h"
#include "quests/dialogue/ConversationState.h"
#include "quests/tutorial/TutorialController.h"
#include "quests/tutorial/TutorialRequests.h"
#include "world/WorldQuestHooks.h"

namespace corvel {

namespace {

// Nothing is tracked when there is no tutorial controller or once the guided tutorial is complete,
// so ordinary instance runs do not show up as tutorial steps.
void TrackWhileTheGuidedTutorialRuns(GuidedTutorialSubStepType subStep) {
    auto* tutorial = TutorialController::Instance();
    if (tutorial && !tutorial->GuidedTutorial().IsComplete())
        TutorialTracking::TrackGuidedTutorialSubStep(subStep);
}

/// The root's ears for the quests: each event goes to its listener of the controller.
class QuestSink final : public QuestEventSink, public CollectItemListener, public WorldQuestHooks {
public:
    explicit QuestSink(std::weak_ptr<QuestController> controller) : controller(std::move(controller)) {}

    void ConnectionFlowCreated(ServerConnectionFlow& flow) override {
        if (const auto quests = controller.lock()) quests->startupQuestListener->Setup(flow);
    }
    void ConnectionFlowDestroyed(ServerConnectionFlow& flow) override {
        if (const auto quests = controller.lock()) quests->startupQuestListener->Cleanup(flow);
    }
    // Both listeners follow the same battle, because one win can count in two ways: by the
    // battle's id and by the enemies beaten. A null battle leaves them with the one they already
    // follow.
    void BattleCreated(const std::shared_ptr<Battle>& battle) override {
        const auto quests = controller.lock();
        if (!quests || !battle) return;
        quests->completeBattleQuestListener->Follow(battle);
        quests->killCompletionQuestListener->Follow(battle);
    }
    void PurchaseSucceeded(const std::string& packageID) override {
        if (const auto quests = controller.lock())
            quests->purchaseQuestListener->OnPurchaseSuccessful(packageID);
    }
    void PageVisited(const std::string& pageID) override {
        if (const auto quests = controller.lock()) quests->goToPageQuestListener->OnGoToPageQuest(pageID);
    }
    void Setup(Inventory& inventory) override {
        if (const auto quests = controller.lock()) quests->collectItemQuestListener->Setup(inventory);
    }

    // Returns copies in book order, so the caller can keep them while the quests change. An empty
    // phase list, or a controller that is gone, gives an empty result.
    std::vector<QuestStateData> QuestsByPhases(const std::vector<QuestProgressionPhase>& phases) override {
        std::vector<QuestStateData> states;
        const auto quests = controller.lock();
        if (!quests) return states;
        for (const auto& quest : quests->questStorage().All()) {
            if (std::ranges::find(phases, quest->Phase) == phases.end()) continue;
            // The record is rebuilt from the live quest field by field. A field added to
            // QuestStateData has to be copied here too, or callers will see its default value.
            QuestStateData state;
            state.questID = quest->QuestID;
            state.charID = quest->CharID;
            state.phase = quest->Phase;
            state.dateCreated = quest->DateCreated;
            state.completionCriteriaProgress = quest->CompletionCriteriaProgress;
            state.viewed = quest->IsViewed();
            states.push_back(std::move(state));
        }
        return states;
    }
    // This asks the tutorial and not the quest controller, and answers false while no tutorial
    // exists.
    bool IsTutorialInstanceActive(const std::string& contentID) override {
        auto* tutorial = TutorialController::Instance();
        return tutorial && tutorial->IsTutorialInstanceActive(contentID);
    }
    void SetupInstanceCompleteListener(SoloInstanceController& instances) override {
        if (const auto quests = controller.lock()) quests->instanceCompleteQuestListener->Setup(instances);
    }
    void CleanupInstanceCompleteListener(SoloInstanceController& instances) override {
        if (const auto quests = controller.lock()) quests->instanceCompleteQuestListener->Cleanup(instances);
    }
    void ReportGuidedTutorialInstanceStart() override {
        TrackWhileTheGuidedTutorialRuns(GuidedTutorialSubStepType::InstanceStart);
    }
    void ReportGuidedTutorialInstanceEnd() override {
        TrackWhileTheGuidedTutorialRuns(GuidedTutorialSubStepType::InstanceEnd);
    }

private:
    // Held weakly because the root receives the controller as a part of its own. A strong pointer
    // here would keep the controller alive for as long as the sink, and the methods above would go
    // on feeding it.
    std::weak_ptr<QuestController> controller;
};

// One sink fills three roles in the root: quest events, item collection and world hooks. They
// share one object, so they all reach the same controller.
void MakeQuestParts(Corvel2& root) {
    auto controller = QuestController::Create(true);
    auto sink = std::make_shared<QuestSink>(controller);
    root.questEvents = sink;
    root.collectItemListener = sink;
    root.SetPart<WorldQuestHooks>(sink);
    auto conversation = std::make_shared<ConversationState>();
    // The field takes a copy of the pointer first, since the next line moves it away.
    root.conversationState = conversation;
    root.SetPart(std::move(conversation));
    // The controller is moved last. Until here this local pointer keeps it alive, as the sink's
    // weak one would not.
    root.SetPart(std::move(controller));
}

}  // namespace

// Registering builds no quest objects yet. The maker needs a root to fill, and the start request
// is given as a factory that makes a new object whenever it is called.
void RegisterQuestTypes(engine::Application&) {
    Corvel2::AddPartMaker(&MakeQuestParts);
    ServerResponseHandler::RegisterStartRequest(std::string(RequestConstants::GET_TUTORIAL),
                                                [] { return std::make_shared<GetTutorialRequest>(); });
}

}  // namespace corvel
