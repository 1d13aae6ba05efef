#pragma once

#include "quests/tutorial/TutorialController.h"

namespace corvel {

/// Plays the tutorials' steps and pop-ups with their scenes: the character step shows the cinematic's last
/// picture, then opens the first town and the customisation window over it; a screen's pop-up comes from
/// the tutorial archive. A step not built yet says that it is not available.
class AppTutorialViews final : public TutorialViews {
public:
    void StartGuidedStep(GuidedTutorialType step) override;
    engine::Task<> ShowTriggeredTutorial(TriggeredTutorialType kind) override;
};

}  // namespace corvel
