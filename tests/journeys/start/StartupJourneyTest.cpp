#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/Boot.h"
#include "app/startup/AutoStart.h"
#include "client/server/Server.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "ui/UIManager.h"

namespace corvel::testing {
namespace {

/// A configuration like the stand-in's own, with the content and game-server addresses given.
std::filesystem::path ConfigWith(GameDriver& driver, const std::string& contentURL,
                                 const std::string& serverURL) {
    const auto url = driver.StandInUrl();
    const auto file = driver.Scratch() / "app-info.json";
    // Doubled braces are fmt's way to write a literal one. The unnamed stream is closed at the end
    // of this statement, so the file is complete before its path is returned.
    std::ofstream(file) << fmt::format(
        R"({{"gameName": "Corvel", "contentURL": "{}", "phpURL": "{}/", "companyURL": "{}/support",
  "serverURL": "{}", "chatConfig": {{"hostname": "http://127.0.0.1", "port": 1}},
  "forumURL": "{}/support", "discordURL": "{}/support"}})",
        contentURL, url, url, serverURL, url, url);
    return file;
}

std::string ErrorBoxMessage(GameDriver& driver) {
    driver.WaitFor("MessageBox/Frame/Body/Message");
    driver.WaitUntilIdle("the box's way in");
    return TextOf(driver, "MessageBox/Frame/Body/Message");
}

// Polled from the moment of launch, when the manager may not exist yet; the first half keeps
// Instance() from being called until it does.
bool AnErrorBoxIsUp() {
    return UIManager::InstanceExists() && UIManager::Instance()->ErrorStack().Count() > 0;
}

TEST(StartupJourney, ShowsTheVersionThenLogsInAndLeavesTheLandingPage) {
    GameDriver driver(GameLaunch());
    ASSERT_NE(driver.WaitFor("LandingPage/Versions/Version"), nullptr);
    // Read as the log-in is answered, after the page has heard of it: the start-up may leave the page soon
    // after.
    std::optional<std::string> serverShown;
    // Only the address matters: it is the key by which RemoveOwner finds the listener again, and
    // the number in it is never read.
    const auto listener = std::make_shared<int>();
    Server::Instance()->OnLoginEvent.Add(listener, [&](bool, const std::string&) {
        // Keeps the text of the first answer; a later event leaves it alone.
        if (!serverShown) serverShown = TextOf(driver.Find("LandingPage/Versions/Server"));
    });
    EXPECT_EQ(TextOf(driver, "LandingPage/Versions/Version"), "Ver: 0.3.5");
    // The shapes are 4:3, 16:9 and 20:9 (2400 / 1080 = 2.22). A frame runs after each change so
    // that the picture is taken at the new size.
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.Frame();
        driver.Snapshot("landing");
    }
    ASSERT_TRUE(driver.WaitUntil([] { return Server::Instance()->ServerVersion().size() > 0; }, "the log-in",
                                 GameDriver::LONG_WAIT));
    // An optional without a value equals no string, so this also fails if the event never came.
    EXPECT_EQ(serverShown, "Server: " + Server::Instance()->ServerVersion());
    Server::Instance()->OnLoginEvent.RemoveOwner(listener.get());
    WaitForStartUp(driver);
    EXPECT_EQ(driver.Find("LandingPage"), nullptr);
}

TEST(StartupJourney, StopsWithTheUpdateBoxWhenTheContentServerKnowsNoSuchVersion) {
    GameDriver driver(GameLaunch([](BootOptions& boot, GameDriver& driver) {
        boot.config =
            ConfigWith(driver, driver.StandInUrl() + "/elsewhere/", driver.StandInUrl() + "/server-config");
    }));
    ASSERT_TRUE(driver.WaitUntil(AnErrorBoxIsUp, "the update box", GameDriver::LONG_WAIT));
    EXPECT_EQ(ErrorBoxMessage(driver), "Please update the newest version of the game.");
    EXPECT_EQ(TextOf(driver, "LandingPage/StatusPlate/Status"), "Checking version...");
    // The two checks below are for things that must not happen, so they mean something only once
    // the game has had time to do them.
    driver.WaitUntilIdle("whatever comes after the box");
    EXPECT_NE(driver.App().FindObjectOfType<AutoStart>(), nullptr) << "the start-up stops where it is";
    EXPECT_TRUE(Server::Instance()->ServerVersion().empty()) << "no log-in is tried";
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.Frame();
        driver.Snapshot("update-box");
    }
}

TEST(StartupJourney, AServerThatIsDownAtLaunchIsAskedAgainAndNotTakenForAnOutdatedBuild) {
    GameDriver driver(GameLaunch([](BootOptions& boot, GameDriver& driver) {
        // Port 1 on the loopback address is not expected to have a listener, so the request fails
        // without any answer.
        boot.config = ConfigWith(driver, "http://127.0.0.1:1/content/", "http://127.0.0.1:1/server-config");
    }));
    // The second round is the proof of asking again: its box can come only from a new attempt
    // after Okay.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(driver.WaitUntil(AnErrorBoxIsUp, "the box", GameDriver::LONG_WAIT));
        EXPECT_EQ(ErrorBoxMessage(driver), "The server could not be reached. Please try again.");
        driver.Click("MessageBox/Frame/Body/Buttons/Okay");
        // Without this wait the next round could find the old box still on the stack and pass with
        // no second attempt.
        driver.WaitUntil([] { return !AnErrorBoxIsUp(); }, "the box to close");
    }
    EXPECT_TRUE(Server::Instance()->ServerVersion().empty());
}

}  // namespace
}  // namespace corvel::testing
