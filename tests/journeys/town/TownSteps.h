// The steps that the journeys through the town's windows share.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "screens/world/npcs/DialogueWindow.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel::testing::town {

/// The title that the window's frame shows.
inline std::string TitleOf(GameDriver& driver, std::string_view window) {
    const auto* root = driver.Find(window);
    const auto* frame = root ? root->GetComponentInChildren<WindowFrameTemplate>() : nullptr;
    return frame ? TextOf(frame->Owner().FindInSubtree("Title")) : std::string();
}

/// Waits until a dialogue is open with nothing covering it, and gives it; null if none opens.
inline DialogueWindow* OpenDialogue(GameDriver& driver) {
    DialogueWindow* dialogue = nullptr;
    driver.WaitUntil(
        [&] {
            dialogue = driver.App().FindObjectOfType<DialogueWindow>();
            return dialogue && LoadingCoverGone();
        },
        "the dialogue", GameDriver::LONG_WAIT);
    return dialogue;
}

}  // namespace corvel::testing::town
