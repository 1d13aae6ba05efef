/*
 * Hands a screen's tutorial request to the tutorial controller, and does nothing when no
 * controller exists.
 */
#include "screens/world/maps/MapTutorials.h"

#include "quests/tutorial/TutorialController.h"

namespace corvel {

void ShowTriggeredTutorial(TriggeredTutorialType kind) {
    if (auto* controller = TutorialController::Instance())
        controller->TriggeredTutorial().ShowAndCompleteIfNeeded(kind);
}

}  // namespace corvel
