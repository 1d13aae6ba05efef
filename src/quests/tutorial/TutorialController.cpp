/*
 * Drives the guided tutorial and the screen tutorials, tells whether an instance belongs to the
 * tutorial, and picks random hints. Both tutorial kinds read their progress from
 * TutorialController, report a finished step with an UpdateTutorialRequest, and store the state
 * from the answer back in the controller. Guided steps move on without waiting for that answer,
 * while screen tutorials send their request only after the view's task has finished. Views and
 * hint lines live in service slots of the application.
 */
#include "quests/tutorial/TutorialController.h"

#include "client/server/Server.h"
#include "client/tracking/TrackingController.h"
#include "data/codex/Codex.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/ResourceStore.h"
#include "foundation/async/AsyncUtil.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"

namespace corvel {

namespace {

class LoggedTutorialViews final : public TutorialViews {
public:
    void StartGuidedStep(GuidedTutorialType step) override {
        engine::Log::Info("Guided tutorial step: {}", engine::EnumName(step));
    }
    engine::Task<> ShowTriggeredTutorial(TriggeredTutorialType kind) override {
        engine::Log::Info("Screen tutorial: {}", engine::EnumName(kind));
        return {};
    }
};

struct TutorialViewsSlot {
    std::shared_ptr<TutorialViews> views;
};

// An empty list also stands for "not loaded yet", which is what makes GetRandomHint call
// LoadHints.
struct HintsCache {
    std::vector<std::string> lines;
};

template <class E>
void TrackStep(const char* type, E value) {
    if (auto* tracking = TrackingController::Instance())
        tracking->TrackTutorialStep(type, static_cast<std::int32_t>(value), engine::EnumName(value));
}

void StoreReply(const TutorialStateData& state) {
    // The controller is looked up when the answer arrives instead of being captured with the
    // request, so an answer that finds no controller is dropped.
    if (auto* controller = TutorialController::Instance()) controller->SetData(state);
}

}  // namespace

TutorialViews& TutorialViews::Current() {
    auto& slot = engine::Application::Current().Service<TutorialViewsSlot>();
    if (!slot.views) slot.views = std::make_shared<LoggedTutorialViews>();
    return *slot.views;
}

void TutorialViews::Install(engine::Application& app, std::shared_ptr<TutorialViews> views) {
    app.Service<TutorialViewsSlot>().views = std::move(views);
}

// ---- The guided tutorial ----

bool GuidedTutorialController::IsComplete() const {
    return GuidedTutorialTypeExtensions::IsHighestValue(HighestGuidedTutorial());
}

GuidedTutorialType GuidedTutorialController::HighestGuidedTutorial() const {
    return tutorialController.GetData().highestGuidedTutorial;
}

void GuidedTutorialController::TryAndStart(std::function<void()> callback) {
    // When the tutorial is already complete, the callback is neither stored nor called. Otherwise
    // it replaces any callback still waiting.
    if (IsComplete()) return;
    completeCallback = std::move(callback);
    StartNext(GuidedTutorialTypeExtensions::NextStep(HighestGuidedTutorial()));
}

void GuidedTutorialController::StartNext(GuidedTutorialType step) {
    switch (step) {
        case GuidedTutorialType::Battle:
        case GuidedTutorialType::CharacterCreate:
        case GuidedTutorialType::Town:
        case GuidedTutorialType::Instance:
            TutorialViews::Current().StartGuidedStep(step);
            return;
        // Other steps open nothing, and the stored callback keeps waiting.
        default:
            return;
    }
}

void GuidedTutorialController::CompleteAndStartNext(GuidedTutorialType step) {
    // A step at or below the stored progress sends nothing and starts nothing. The stored progress
    // changes only with the server's answer, so call this once per finished step.
    if (GuidedTutorialTypeExtensions::IsEqualOrHigher(HighestGuidedTutorial(), step)) return;
    auto request = std::make_shared<UpdateTutorialRequest>(step);
    // The step is captured by value because the answer comes after this method has returned.
    // Tracking happens only on that answer, not when the request is sent.
    request->OnTutorialState.Add([step](const TutorialStateData& state) {
        TutorialTracking::TrackGuidedTutorial(step);
        StoreReply(state);
    });
    if (auto* server = Server::Instance()) server->SendRequest(request);
    // The next step starts before the server has answered.
    if (!GuidedTutorialTypeExtensions::IsHighestValue(step))
        StartNext(GuidedTutorialTypeExtensions::NextStep(step));
    else
        DoCompleteStep();
}

void GuidedTutorialController::DoCompleteStep() {
    // The member is emptied before the call, so the callback runs once and may itself call
    // TryAndStart without its new callback being cleared afterwards.
    auto callback = std::exchange(completeCallback, nullptr);
    if (callback) callback();
}

void TutorialTracking::TrackGuidedTutorial(GuidedTutorialType step) {
    TrackStep("guided", step);
}

void TutorialTracking::TrackGuidedTutorialSubStep(GuidedTutorialSubStepType subStep) {
    TrackStep("substep", subStep);
}

void TutorialTracking::TrackTriggeredTutorial(TriggeredTutorialType kind) {
    TrackStep("triggered", kind);
}

// ---- Screen tutorials ----

bool TriggeredTutorialController::NeedToShow(TriggeredTutorialType kind) const {
    const auto& data = tutorialController.GetData();
    if (data.HasTriggered(kind)) return false;
    // These two kinds are due as soon as the guided progress has reached Battle; the others wait
    // for its highest step.
    if (kind == TriggeredTutorialType::AbilityDetails || kind == TriggeredTutorialType::PlayerAbility)
        return GuidedTutorialTypeExtensions::IsEqualOrHigher(data.highestGuidedTutorial,
                                                             GuidedTutorialType::Battle);
    return GuidedTutorialTypeExtensions::IsHighestValue(data.highestGuidedTutorial);
}

void TriggeredTutorialController::ShowAndCompleteIfNeeded(TriggeredTutorialType kind) {
    // The caller does not wait for the display. The running task still uses this object, which
    // must therefore outlive it.
    if (NeedToShow(kind)) AsyncUtil::RunAsynchronously(ShowAndComplete(kind));
}

engine::Task<> TriggeredTutorialController::ShowAndComplete(TriggeredTutorialType kind) {
    // The completion is sent only after the view's task ends; if that task throws, the tutorial is
    // not reported and can be shown again.
    co_await TutorialViews::Current().ShowTriggeredTutorial(kind);
    CompleteTriggeredTutorial(kind);
}

void TriggeredTutorialController::CompleteTriggeredTutorial(TriggeredTutorialType kind) {
    auto request = std::make_shared<UpdateTutorialRequest>(kind);
    request->OnTutorialState.Add([kind](const TutorialStateData& state) {
        TutorialTracking::TrackTriggeredTutorial(kind);
        StoreReply(state);
    });
    if (auto* server = Server::Instance()) server->SendRequest(request);
}

// ---- The controller ----

void TutorialController::Awake() {
    // Both helpers read progress through the reference they get here. IsTutorialInstanceActive
    // dereferences guided, so it needs Awake to have run.
    guided = std::make_unique<GuidedTutorialController>(*this);
    triggered = std::make_unique<TriggeredTutorialController>(*this);
}

bool TutorialController::IsTutorialInstanceActive(const std::string& contentID) const {
    if (guided->IsComplete()) return false;
    const auto quests = QuestController::Current();
    if (!quests) return false;
    for (const auto& quest : quests->questStorage().ByPhases(
             {QuestProgressionPhase::Started, QuestProgressionPhase::Completed})) {
        const auto content = Codex::QuestBook().Lookup(quest->QuestID);
        // Quests without a codex entry or with another instance are passed over; a later quest may
        // still match.
        if (!content || content->questInstanceID != contentID) continue;
        for (const auto& criteria : content->unlockCriterias) {
            const auto* automatic = dynamic_cast<const AutoQuestCriteriaData*>(criteria.get());
            if (!automatic) continue;
            if (automatic->isTutorial) return true;
            // Only the first automatic criterion decides for a quest. If its isTutorial is false,
            // later ones are not looked at and the search goes on with the next quest.
            break;
        }
    }
    return false;
}

// ---- Battle hints ----

std::string HintsAndTips::GetRandomHint() {
    auto& cache = engine::Application::Current().Service<HintsCache>();
    if (cache.lines.empty() && !LoadHints()) return {};
    // Loading can succeed and still yield no lines, for example from a text of blank lines. This
    // keeps an empty range away from the draw below.
    if (cache.lines.empty()) return {};
    const int count = static_cast<int>(cache.lines.size());
    // The upper bound is excluded: three lines give an index from 0 to 2.
    return cache.lines[static_cast<std::size_t>(engine::Application::Current().Rng().Range(0, count))];
}

bool HintsAndTips::LoadHints() {
    auto& app = engine::Application::Current();
    const auto text = app.Resources().Text(HINTS_RESOURCE_NAME);
    // A missing resource leaves the cache untouched, so the next request for a hint tries to load
    // again.
    if (!text) return false;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "One\r\n\r\nTwo" gives "One" and "Two": the carriage returns are cut off and the blank
    // middle line is dropped. The last line needs no line break, since its end is then the text's
    // size, and the start moves past that to end the loop.
    while (start <= text->size()) {
        auto end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        auto line = text->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    app.Service<HintsCache>().lines = std::move(lines);
    return true;
}

}  // namespace corvel
