// The steps that answer the game's message boxes, which the journeys share: reading a box, waiting for it,
// and pressing its buttons as a player does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "support/GameDriver.h"
#include "ui/messages/MessageBox.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing::boxes {

/// The message of the topmost box that is shown, or empty.
inline std::string ShownMessage(GameDriver& driver) {
    auto* node = driver.Find("MessageBox/Frame/Body/Message");
    return node ? node->GetComponent<engine::Text>()->GetText() : std::string();
}

/// Waits for a box and gives its message.
inline std::string AwaitMessage(GameDriver& driver) {
    driver.WaitFor("MessageBox/Frame/Body/Message", GameDriver::LONG_WAIT);
    driver.WaitUntil([&] { return !ShownMessage(driver).empty(); }, "the box's message");
    return ShownMessage(driver);
}

/// A player's pause after closing a window: the next tap, often where the last one fell, comes later than
/// the second press of a double click, which the game drops.
inline void PauseAfterClosing(GameDriver& driver) {
    driver.PassTime(0.5);
}

/// Presses the box's OK (or its only button) and waits until it has gone.
inline void DismissTheBox(GameDriver& driver) {
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    driver.WaitUntil([&] { return driver.Find("MessageBox/Frame") == nullptr; }, "the box to close");
    driver.WaitUntilIdle("the window under the box");
    PauseAfterClosing(driver);
}

/// Every box shown, one over another or not.
inline std::vector<MessageBox*> Boxes(GameDriver& driver) {
    return driver.App().FindObjectsOfType<MessageBox>();
}

/// Waits for so many boxes and gives their messages, in alphabetical order.
inline std::vector<std::string> AwaitBoxes(GameDriver& driver, std::size_t count) {
    driver.WaitUntil([&] { return Boxes(driver).size() == count; }, "the boxes", GameDriver::LONG_WAIT);
    driver.WaitUntilIdle("the boxes' way in");
    std::vector<std::string> messages;
    for (auto* box : Boxes(driver)) messages.push_back(box->Message()->GetText());
    std::ranges::sort(messages);
    return messages;
}

/// Presses a button of the box with that message, OK or Cancel, and waits until the box has gone.
inline void PressInTheBox(GameDriver& driver, std::string_view message, bool okay) {
    for (auto* box : Boxes(driver)) {
        if (box->Message()->GetText() != message) continue;
        const auto before = Boxes(driver).size();
        driver.ClickAt(driver.ScreenPointOf((okay ? box->OkButton() : box->CancelButton())->Owner()));
        driver.WaitUntil([&] { return Boxes(driver).size() < before; }, "the box to close");
        driver.WaitUntilIdle("the window under the box");
        PauseAfterClosing(driver);
        return;
    }
    ADD_FAILURE() << "no box says " << message;
}

}  // namespace corvel::testing::boxes
