#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/startup/AutoStart.h"
#include "client/server/Server.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "screens/world/settings/SupportWindow.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

// A missing box yields a placeholder text instead of a null access, so the caller's comparison
// fails with something readable.
std::string BoxMessage(GameDriver& driver) {
    auto* node = driver.WaitFor("MessageBox/Frame/Body/Message");
    driver.WaitUntilIdle("the box's way in");
    auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "<no message box>";
}

// The click gives the field the focus and the text is typed at the caret. Nothing is cleared
// first, so a field that already holds text keeps it.
void Fill(GameDriver& driver, std::string_view field, std::string_view text) {
    driver.Click(field);
    driver.Type(text);
}

TEST(SupportTicketJourney, ATicketFromTheErrorLayerReachesTheSupportPageAndClosesItsWindow) {
    GameDriver driver(GameLaunch());
    // Being logged in is not enough: the start-up object can still be there after the answer, and
    // its work is over only when it has gone.
    ASSERT_TRUE(driver.WaitUntil(
        [&] { return Server::Instance()->IsLoggedIn() && !driver.App().FindObjectOfType<AutoStart>(); },
        "the log-in", GameDriver::LONG_WAIT));
    driver.WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the loading screen to lift");
    // The severe-error box's way in: above every window, with no scene beneath.
    SupportWindowUIAsset::CreateAndShowAsError();
    ASSERT_NE(driver.WaitFor("SupportWindow/Frame/Submit"), nullptr);
    driver.WaitUntilIdle("the window's way in");
    driver.Click("SupportWindow/Frame/Submit");
    EXPECT_EQ(BoxMessage(driver), "Please enter your name");
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    driver.WaitUntil([&] { return driver.Find("MessageBox/Frame/Body/Message") == nullptr; },
                     "the box to close");

    // In a form body an ampersand separates fields: sent unescaped, this name would end at "Wren "
    // and the rest would begin another field.
    Fill(driver, "YourName", "Wren & Co");
    Fill(driver, "Email", "wren@example.org");
    Fill(driver, "Description", "The bridge map = blank?");
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.Frame();
        driver.Snapshot("support");
    }
    driver.Click("SupportWindow/Frame/Submit");
    EXPECT_EQ(BoxMessage(driver), "Support ticket submitted");
    driver.Snapshot("submitted");
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    // The window is expected to close after the message is dismissed, so the wait comes after the
    // press on Okay.
    EXPECT_TRUE(driver.WaitUntil([&] { return driver.Find("SupportWindow/Frame/Submit") == nullptr; },
                                 "the support window to close"));

    std::ifstream saved(driver.Scratch() / "standin" / "support-tickets.jsonl");
    std::ostringstream text;
    text << saved.rdbuf();
    // Sent as a form, the ampersand and the equals sign arrive as written.
    EXPECT_NE(text.str().find("\"name\":\"Wren & Co\""), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\"description\":\"The bridge map = blank?\""), std::string::npos);
    // Matches the key and the opening quote, so the ID must be present as a string, whatever its
    // value.
    EXPECT_NE(text.str().find("\"playerID\":\""), std::string::npos);
}

}  // namespace
}  // namespace corvel::testing
