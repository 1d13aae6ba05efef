#pragma once

#include "quests/tutorial/TutorialController.h"

namespace corvel {

/// Plays the tutorials' steps and pop-ups with their scenes once they are built; until then each says
/// that it is not available.
class AppTutorialViews final : public TutorialViews {
public:
    void StartGuidedStep(GuidedTutorialType step) override;
    engine::Task<> ShowTriggeredTutorial(TriggeredTutorialType kind) override;
};

}  // namespace corvel
