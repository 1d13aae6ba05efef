#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "foundation/scene/Singleton.h"
#include "quests/tutorial/TutorialRequests.h"

namespace corvel {

namespace engine {
class Application;
}

class TutorialController;

/// What the tutorial rules need played or shown: the scripted guided steps and the screen tutorials'
/// pop-ups. The app implements it with its scenes; until it does, each call is written to the log and
/// the step waits for its completer.
class TutorialViews {
public:
    virtual ~TutorialViews() = default;
    /// Plays one guided step: the battle, character creation, the town or the instance.
    virtual void StartGuidedStep(GuidedTutorialType step) = 0;
    /// Shows the kind's pop-up; finishes once it is shown, not when it is dismissed.
    virtual engine::Task<> ShowTriggeredTutorial(TriggeredTutorialType kind) = 0;

    static TutorialViews& Current();
    static void Install(engine::Application& app, std::shared_ptr<TutorialViews> views);
};

/// Leads a new character through the guided steps, one after another, reporting each to the server
/// and starting the next at once; the last one runs the completion action that start-up gave.
class GuidedTutorialController {
public:
    static constexpr std::string_view FTUE_TUTORIAL_BUNDLE = "ftue_tutorial";
    static constexpr std::string_view TUTORIAL_INSTANCE_ID = "p1_t1_a2";

    explicit GuidedTutorialController(TutorialController& owner) : tutorialController(owner) {}

    bool IsComplete() const;
    GuidedTutorialType HighestGuidedTutorial() const;
    /// Keeps the action and starts the step after the stored one; a complete tutorial keeps nothing.
    void TryAndStart(std::function<void()> completeCallback);
    /// Runs the step; a value that names no step does nothing.
    void StartNext(GuidedTutorialType step);
    /// The report of a finished step: to the server, then the next step, or the completion action.
    void CompleteAndStartNext(GuidedTutorialType step);
    /// Runs the completion action once, if one is held.
    void DoCompleteStep();

private:
    TutorialController& tutorialController;
    std::function<void()> completeCallback;
};

/// Shows each screen tutorial once per character and reports it.
class TriggeredTutorialController {
public:
    explicit TriggeredTutorialController(TutorialController& owner) : tutorialController(owner) {}

    bool NeedToShow(TriggeredTutorialType kind) const;
    /// Shows and reports the kind in the background when it is due.
    void ShowAndCompleteIfNeeded(TriggeredTutorialType kind);
    /// Shows the pop-up, then reports the kind.
    static engine::Task<> ShowAndComplete(TriggeredTutorialType kind);
    static void CompleteTriggeredTutorial(TriggeredTutorialType kind);

private:
    TutorialController& tutorialController;
};

/// Holds the character's tutorial record and the two tutorial controllers for the whole run.
class TutorialController final : public Singleton<TutorialController> {
public:
    /// The asset of the pop-ups' texts and the pointer's and pop-ups' templates.
    static constexpr std::string_view TUTORIAL_BUNDLE = "tutorial";

    const TutorialStateData& GetData() const { return data; }
    void SetData(TutorialStateData newData) { data = std::move(newData); }

    GuidedTutorialController& GuidedTutorial() { return *guided; }
    TriggeredTutorialController& TriggeredTutorial() { return *triggered; }

    /// Whether the solo instance is the guided tutorial's: a started or completed quest for it whose first
    /// automatic unlock condition is marked as the tutorial's.
    bool IsTutorialInstanceActive(const std::string& contentID) const;

protected:
    void Awake() override;

private:
    TutorialStateData data;
    std::unique_ptr<GuidedTutorialController> guided;
    std::unique_ptr<TriggeredTutorialController> triggered;
};

/// The tutorials' analytics: each a "tutorial_step" event of its type, with the value's number and name.
struct TutorialTracking {
    static void TrackGuidedTutorial(GuidedTutorialType step);
    /// Reported by the scripted steps and the solo-instance requests while the guided tutorial runs.
    static void TrackGuidedTutorialSubStep(GuidedTutorialSubStepType subStep);
    static void TrackTriggeredTutorial(TriggeredTutorialType kind);
};

/// Random battle tips from a text resource built into the app, one per line.
class HintsAndTips {
public:
    static constexpr std::string_view HINTS_RESOURCE_NAME = "Data/BattleHintsAndTips";

    /// One line at random; the empty text when there are none.
    static std::string GetRandomHint();
    static bool LoadHints();
};

}  // namespace corvel
