/*
 * Opens the settings, two windows reached from them and the chat agreement over a running town,
 * looks at each at several widths and closes it again. The tests share no state: each launches its
 * own game and waits for the town before it touches anything. Before a window is looked at, its
 * node is awaited and then the game has to fall idle, so that the pictures show it at rest.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "screens/world/settings/AgreementWindow.h"
#include "social/chat/ChatController.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

using road::InTown;
using road::LookAtEveryWidth;

TEST(SettingsWindowsJourney, OpensTheSettingsAndTheirGraphicsWindowFromTheTownsBarAndClosesThem) {
    GameDriver driver(GameLaunch());
    ASSERT_TRUE(InTown(driver));
    driver.Click("CurrencyBar/Settings");
    // Waits for the link and not just the frame, because the link is what gets clicked next.
    ASSERT_NE(driver.WaitFor("SettingsWindow/Frame/Body/Links/Graphics"), nullptr);
    driver.WaitUntilIdle("the window's way in");
    LookAtEveryWidth(driver, "settings");

    driver.Click("SettingsWindow/Frame/Body/Links/Graphics");
    ASSERT_NE(driver.WaitFor("GraphicsSettingsWindow/Frame/Body/QualityRow/Quality"), nullptr);
    driver.WaitUntilIdle("the window's way in");
    LookAtEveryWidth(driver, "graphics-settings");
    driver.Click("GraphicsSettingsWindow/Frame/CloseButton");
    // The upper window must be gone before the settings' own close button is clicked, and the
    // check between the two shows that closing one didn't take the other along.
    driver.WaitUntil([&] { return driver.Find("GraphicsSettingsWindow/Frame") == nullptr; },
                     "the graphics window to close");
    EXPECT_NE(driver.Find("SettingsWindow/Frame"), nullptr) << "the settings stay beneath";
    driver.Click("SettingsWindow/Frame/CloseButton");
    driver.WaitUntil([&] { return driver.Find("SettingsWindow/Frame") == nullptr; }, "the settings to close");
}

TEST(SettingsWindowsJourney, ShowsTheAddressOfALinkThatNoBrowserOpenedAndPutsItOnTheClipboard) {
    GameDriver driver(GameLaunch());
    ASSERT_TRUE(InTown(driver));
    // A desktop with no browser: the opener ends in failure.
    engine::PlatformServices::Of(driver.App()).urls->SetLauncher("false");
    driver.Click("CurrencyBar/Settings");
    ASSERT_NE(driver.WaitFor("SettingsWindow/Frame/Body/Links/Forums"), nullptr);
    driver.WaitUntilIdle("the window's way in");
    driver.Click("SettingsWindow/Frame/Body/Links/Forums");
    auto* message = driver.WaitFor("MessageBox/Frame/Body/Message");
    ASSERT_NE(message, nullptr);
    driver.WaitUntilIdle("the box's way in");
    const std::string forum = driver.StandInUrl() + "/support";
    auto* text = message->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    // The message may wrap the address in other words, so it is searched for; the clipboard must
    // hold the address and nothing else.
    EXPECT_NE(text->GetText().find(forum), std::string::npos) << text->GetText();
    EXPECT_EQ(driver.App().Service<engine::Clipboard>().Get(), forum);
    LookAtEveryWidth(driver, "no-browser");
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    driver.WaitUntil([&] { return driver.Find("MessageBox/Frame/Body/Message") == nullptr; },
                     "the box to close");
}

TEST(SettingsWindowsJourney, ShowsTheChatAgreementWithItsTextAndClosesItWithDecline) {
    GameDriver driver(GameLaunch());
    ASSERT_TRUE(InTown(driver));
    bool agreed = false;
    // Shown straight from code, with no clicks leading to it, so the test can hold the window and
    // listen to its event.
    const auto window = AgreementWindowAsset::CreateAndShowInScene("Required Chat Age",
                                                                   ChatController::RequiredAgeAgreement());
    // Attached before any click, so an agreement raised at any point from here on is noticed.
    window->OnAgreed.Add([&agreed] { agreed = true; });
    ASSERT_NE(driver.WaitFor("AgreementWindow/Frame/Buttons/Decline"), nullptr);
    driver.WaitUntilIdle("the window's way in");
    // Find looks just once and doesn't wait; it relies on the window having been awaited above.
    auto* text = driver.Find("AgreementWindow/Frame/Panel/Viewport/Agreement")->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetText().find("13 years old"), std::string::npos) << text->GetText();
    LookAtEveryWidth(driver, "agreement");
    driver.Click("AgreementWindow/Frame/Buttons/Decline");
    driver.WaitUntil([&] { return driver.Find("AgreementWindow/Frame") == nullptr; }, "the window to close");
    // Read only after the window has gone, so an agreement raised while it closes would be caught
    // as well.
    EXPECT_FALSE(agreed);
}

}  // namespace
}  // namespace corvel::testing
