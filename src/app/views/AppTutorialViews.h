#pragma once

#include "quests/tutorial/TutorialController.h"

namespace corvel {

/// Plays the tutorials' steps and pop-ups with their scenes: the character step opens the first town and
/// the customisation window over it; a step or pop-up not built yet says that it is not available.
class AppTutorialViews final : public TutorialViews {
public:
    void StartGuidedStep(GuidedTutorialType step) override;
    engine::Task<> ShowTriggeredTutorial(TriggeredTutorialType kind) override;
};

}  // namespace corvel
