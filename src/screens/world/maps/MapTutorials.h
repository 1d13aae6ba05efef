#pragma once

#include "quests/tutorial/TutorialRequests.h"

namespace corvel {

/// Shows a screen's own tutorial the first time the player comes to it.
void ShowTriggeredTutorial(TriggeredTutorialType kind);

}  // namespace corvel
