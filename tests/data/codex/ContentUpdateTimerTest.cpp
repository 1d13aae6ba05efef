/*
 * Drives the timer that asks the server whether the game content has changed, using a fake service
 * and a server clock the tests set by hand. A check goes out once the delay has passed and then
 * waits for an answer, an error or a new content bundle, each raised here as an event. What
 * happens next depends on which of the three arrives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "data/codex/ContentUpdateTimer.h"
#include "data/time/ServerTime.h"

namespace corvel {
namespace {

// Records what the timer asks for and lets a test play the server by raising the events. The
// button callback is stored and not run, so a test decides when the player presses OK.
struct FakeServices : ContentUpdateServices {
    std::vector<Hashes> checks;
    std::vector<std::string> boxes;
    std::function<void()> pressOk;
    int wentHome = 0;
    bool inBattle = false;
    engine::Event<int> checked;
    engine::Event<std::int16_t, std::string> failed;
    engine::Event<> gotContent;

    void CheckContent(const Hashes& hashes) override { checks.push_back(hashes); }
    engine::Event<int>& OnCheckContent() override { return checked; }
    engine::Event<std::int16_t, std::string>& OnCheckContentError() override { return failed; }
    engine::Event<>& OnGetContent() override { return gotContent; }
    bool IsInSoloInstanceOrBattle() const override { return inBattle; }
    void ShowError(const std::string& title, const std::string& text, const std::string& button,
                   std::function<void()> onButton) override {
        boxes.push_back(title + "|" + text + "|" + button);
        pressOk = std::move(onButton);
    }
    void GoHome() override { ++wentHome; }
};

class ContentUpdateTimerTest : public testing::DataTest {
protected:
    // The order matters: the service and the server time must be in place before the first step,
    // because the timer starts in that step and counts its delay from the clock.
    ContentUpdateTimerTest() {
        app.SetService<ContentUpdateServices>(services);
        ServerTime::SetServerTime(start);
        timer = ContentUpdateTimer::Instance();
        app.Step(0);  // starts the timer
    }

    /// Sets the server clock and runs a frame.
    void At(DateTime time) {
        ServerTime::SetServerTime(time);
        app.Step(0);
    }

    const DateTime start{2026, 12, 28, 10, 0, 0};
    std::shared_ptr<FakeServices> services = std::make_shared<FakeServices>();
    ContentUpdateTimer* timer = nullptr;
};

TEST_F(ContentUpdateTimerTest, SendsTheHashesOnTheFirstFrameAfterFiveMinutes) {
    // One tick short of the delay nothing may be sent, so the limit itself is the first moment
    // that counts.
    At(DateTime::FromTicks(start.Ticks() + ContentUpdateTimer::DELAY_IN_TICKS - 1));
    EXPECT_TRUE(services->checks.empty());
    At(start.AddMinutes(5));
    ASSERT_EQ(services->checks.size(), 1u);
    EXPECT_EQ(services->checks[0].size(), 31u);
    // Another ten minutes pass without an answer. Time alone does not send a second check.
    At(start.AddMinutes(15));
    EXPECT_EQ(services->checks.size(), 1u) << "one check outstanding at a time";
}

TEST_F(ContentUpdateTimerTest, AnAnswerRestartsTheCountAndUpdatesSendThePlayerHome) {
    At(start.AddMinutes(5));
    // An answer of 0 means no updates, so no box appears. The count restarts at this answer, given
    // at minute 5, which puts the next check at minute 10.
    services->checked.Raise(0);
    EXPECT_TRUE(services->boxes.empty());
    At(start.AddMinutes(10));
    EXPECT_EQ(services->checks.size(), 2u);

    // In a battle the box is held back, but the next check is still armed. The update is reported
    // after a later check, once the player is out.
    services->inBattle = true;
    services->checked.Raise(2);
    EXPECT_TRUE(services->boxes.empty());
    ASSERT_TRUE(timer->NextCheck());

    At(start.AddMinutes(15));
    services->inBattle = false;
    services->checked.Raise(2);
    ASSERT_EQ(services->boxes, std::vector<std::string>{"Update|There has been an update to the game.|OK"});
    services->pressOk();
    EXPECT_EQ(services->wentHome, 1);
}

TEST_F(ContentUpdateTimerTest, AnErrorEndsTheChecksForGood) {
    At(start.AddMinutes(5));
    services->failed.Raise(7, "nope");
    ASSERT_EQ(
        services->boxes,
        std::vector<std::string>{"Error|There was an error updating content.\nPlease update your game.|OK"});
    // Elsewhere a new bundle rearms the timer, but after an error it must not. The timer has also
    // let go of the answer event, so a late answer can't revive it.
    services->gotContent.Raise();
    At(start.AddHours(2));
    EXPECT_EQ(services->checks.size(), 1u);
    EXPECT_TRUE(services->checked.Empty());
}

TEST_F(ContentUpdateTimerTest, ACheckLostWithTheConnectionIsRearmedByTheNextStartBundle) {
    At(start.AddMinutes(5));
    At(start.AddHours(1));
    EXPECT_EQ(services->checks.size(), 1u);
    services->gotContent.Raise();
    // The delay runs from the arrival of the bundle at one hour, so the second check falls at one
    // hour and five minutes.
    At(start.AddHours(1).AddMinutes(5));
    EXPECT_EQ(services->checks.size(), 2u);
}

TEST_F(ContentUpdateTimerTest, AnEditorLoaderDestroysItselfInARunningClient) {
    auto& node = app.CreateNode("Loader");
    node.AddComponent<ContentDataLoader>();
    app.Step();
    EXPECT_EQ(app.FindObjectOfType<ContentDataLoader>(), nullptr);
}

}  // namespace
}  // namespace corvel
