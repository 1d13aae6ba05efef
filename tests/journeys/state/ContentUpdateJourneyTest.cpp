#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "StandIn.h"
#include "app/startup/AutoStart.h"
#include "data/codex/Codex.h"
#include "data/codex/ContentUpdateTimer.h"
#include "data/social/SocialContent.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/StandInServer.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

constexpr std::string_view MESSAGE = "MessageBox/Frame/Body/Message";

void WaitForScene(GameDriver& driver, std::string_view name) {
    // Both are needed: the scene can already have its new name while the loading cover still hides
    // it. A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(driver.WaitUntil([&] { return CurrentSceneName() == name && LoadingCoverGone(); }, name,
                                 GameDriver::LONG_WAIT));
    driver.WaitUntilIdle("the screen to settle");
}

// False also while no filter is loaded. The word has to match an entry exactly.
bool Bans(std::string_view word) {
    const auto filter = Codex::ProfanityFilter().Content();
    return filter && std::ranges::find(filter->Words(), word) != filter->Words().end();
}

/// The server's world, copied so that the test can put out new content while the game runs.
class ContentUpdateJourney : public ::testing::Test {
protected:
    ContentUpdateJourney() {
        // A folder left by an earlier process with the same ID would make the copy fail, since the
        // options don't allow existing files to be overwritten.
        std::filesystem::remove_all(world);
        std::filesystem::copy(SampleWorldWithoutDailyRewards(), world,
                              std::filesystem::copy_options::recursive);
    }
    ~ContentUpdateJourney() override {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        std::filesystem::remove_all(world, ignored);
    }

    GameDriver::Options Launch() {
        auto options = GameLaunch();
        options.standInFollowsGameClock = true;
        options.standInWorld = world;
        return options;
    }

    /// A new banned word in the profanity list: one changed entry of the codex.
    void PutOutNewContent(GameDriver& driver) {
        // The file is replaced whole, and the unnamed stream closes at the end of the statement,
        // so the reload below reads the finished text.
        std::ofstream(world / "codex" / "ProfanityFilter.json", std::ios::trunc)
            << R"({"words":["blighter","scunner","gorbellied","mudsnipe"],"allowed":["scunthorpe"]})";
        driver.StandIn()->ReloadWorld();
    }

    // Initialised before the constructor's body, which already uses it. The process ID keeps test
    // processes running side by side out of each other's folder.
    const std::filesystem::path world =
        std::filesystem::temp_directory_path() / ("corvel-content-world-" + std::to_string(getpid()));
};

TEST_F(ContentUpdateJourney, NewContentOnTheServerIsLoadedAtTheNextCheckAndItsBoxLeadsHome) {
    GameDriver driver(Launch());
    WaitForScene(driver, "Town");
    // The word must be unknown at first, or finding it later would prove nothing.
    ASSERT_FALSE(Bans("mudsnipe"));
    // Leaves the town on purpose: the arrival there at the end can then only come from the box.
    driver.Click("CurrencyBar/Back");
    WaitForScene(driver, "Territory");

    // Five minutes of server time without a change: the check finds nothing and shows nothing.
    ASSERT_TRUE(ContentUpdateTimer::InstanceExists());
    // A copy, so it stays put when the timer sets its next check.
    const auto firstCount = ContentUpdateTimer::Instance()->NextCheck();
    ASSERT_TRUE(firstCount.has_value());
    // Five seconds beyond the delay, so the check is surely due.
    driver.PassTime(ContentUpdateTimer::DELAY_IN_SECONDS + 5);
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            // A later time than the first shows that the check was answered and the next one set;
            // an empty value counts as not yet.
            const auto& next = ContentUpdateTimer::Instance()->NextCheck();
            return next && *next > *firstCount;
        },
        "the first check to be answered"));
    driver.WaitUntilIdle("whatever the answer brings");
    EXPECT_EQ(driver.Find(MESSAGE), nullptr) << "an unchanged world is no update";
    EXPECT_EQ(CurrentSceneName(), "Territory");

    PutOutNewContent(driver);
    driver.PassTime(ContentUpdateTimer::DELAY_IN_SECONDS + 5);
    auto* message = driver.WaitFor(MESSAGE);
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->GetComponent<engine::Text>()->GetText().find("There has been an update to the game."),
              std::string::npos);
    EXPECT_TRUE(Bans("mudsnipe")) << "the changed entry was loaded before the box";
    driver.WaitUntilIdle("the box's way in");
    driver.Snapshot("update-box");

    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    WaitForScene(driver, "Town");
    EXPECT_EQ(driver.Find(MESSAGE), nullptr);
}

}  // namespace
}  // namespace corvel::testing
