#include <gtest/gtest.h>

#include "app/Boot.h"
#include "app/startup/AutoStart.h"
#include "client/server/Server.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "support/GameDriver.h"

namespace corvel::testing {
namespace {

/// Boots the real start-up against the driver's stand-in, keeping the run's files in its scratch folder.
GameDriver::Options Launch(std::function<void(BootOptions&, GameDriver&)> adjust = nullptr) {
    GameDriver::Options options;
    options.boot = [adjust](engine::Application& app, GameDriver& driver) {
        BootOptions boot;
        boot.dataDir = driver.Scratch() / "data";
        if (adjust) adjust(boot, driver);
        Boot(app, boot);
    };
    return options;
}

std::string TextOf(GameDriver& driver, std::string_view path) {
    auto* node = driver.Find(path);
    auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string("<no text at ") + std::string(path) + ">";
}

TEST(StartupJourney, ShowsTheVersionThenLogsInAndLeavesTheLandingPage) {
    GameDriver driver(Launch());
    ASSERT_NE(driver.WaitFor("LandingPage/Versions/Version"), nullptr);
    EXPECT_EQ(TextOf(driver, "LandingPage/Versions/Version"), "Ver: 0.3.5");
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {1600, 720}}) {
        driver.SetScreen({width, height});
        driver.Frame();
        driver.Snapshot("landing");
    }
    ASSERT_TRUE(
        driver.WaitUntil([] { return Server::Instance()->ServerVersion().size() > 0; }, "the log-in", 1200));
    EXPECT_EQ(TextOf(driver, "LandingPage/Versions/Server"),
              "Server: " + Server::Instance()->ServerVersion());
    driver.WaitUntil([&] { return driver.App().FindObjectOfType<AutoStart>() == nullptr; },
                     "the start-up to hand over", 1200);
    EXPECT_EQ(driver.Find("LandingPage"), nullptr);
}

}  // namespace
}  // namespace corvel::testing
