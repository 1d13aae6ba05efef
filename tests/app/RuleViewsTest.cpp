#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/views/AppClientViews.h"
#include "battle/raid/RaidBattleController.h"
#include "client/ClientViews.h"
#include "client/Windows.h"
#include "engine/core/Application.h"
#include "engine/ui/text/Text.h"
#include "quests/QuestViews.h"
#include "quests/daily/DailyLogin.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/quests/LevelUpWindow.h"
#include "screens/world/scenes/MapScenes.h"
#include "social/chat/ChatViews.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/toasts/ToastController.h"
#include "ui/toasts/ToastData.h"
#include "ui/tutorial/TutorialCinematic.h"

namespace corvel::testing {
namespace {

/// The real game, entered against the stand-in, with the views that the app gives the rules.
class RuleViews : public ::testing::Test {
protected:
    // The fixture is built anew for every test, so no window, toast or unread level-up carries
    // over. The order matters: start-up must finish before a scene name means anything, and the
    // loading cover must be gone before the town can be clicked.
    RuleViews() {
        driver = std::make_unique<GameDriver>(GameLaunch());
        WaitForStartUp(*driver);
        driver->WaitUntil([] { return CurrentSceneName() == "Town" && LoadingCoverGone(); }, "the town",
                          GameDriver::LONG_WAIT);
        driver->WaitUntilIdle("the town to settle");
    }

    // Looks for a part of a line, so any prefix the log puts before the message does not matter.
    // It covers all lines the driver holds, not just those since the last action.
    bool Logged(std::string_view text) const {
        const auto& lines = driver->LogLines();
        return std::ranges::any_of(
            lines, [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::unique_ptr<GameDriver> driver;
};

// The buttons are found by the fixed names Okay and Cancel, although their captions here are
// Accept and Decline.
TEST_F(RuleViews, TheChatsChoiceBoxRunsExactlyTheActionOfTheButtonPressed) {
    for (const std::string button : {"Okay", "Cancel"}) {
        // Text is added rather than a flag set, so the check also catches an action run twice
        // ("okok") or both actions run ("okcancel").
        std::string ran;
        ClientViews::Current().ShowChoiceBoxInScene(
            "Friend Request", "Ada <b>wants</b> to be friends.", "Accept", "Decline", [&ran] { ran += "ok"; },
            [&ran] { ran += "cancel"; }, ClientViews::Closing::Cancels);
        driver->WaitFor("MessageBox/Frame/Body/Buttons/" + button);
        // The button exists before the box has finished moving in; the snapshot and the click need
        // it at rest.
        driver->WaitUntilIdle("the box's way in");
        driver->Snapshot("choice-" + button);
        driver->Click("MessageBox/Frame/Body/Buttons/" + button);
        // The box must be gone before the next round, which looks for the same paths, and the
        // callbacks hold a reference to this round's text.
        driver->WaitUntil([&] { return driver->Find("MessageBox/Frame/Body/Message") == nullptr; },
                          "the box to close");
        EXPECT_EQ(ran, button == "Okay" ? "ok" : "cancel");
    }
}

// Both buttons close the window, so closing alone proves nothing; the flag tells the two apart.
TEST_F(RuleViews, TheChatsAgreementRunsItsActionOnlyWhenAgreedTo) {
    for (const std::string button : {"Decline", "Agree"}) {
        bool agreed = false;
        ChatViews::Current().ShowAgreement("Chat Terms of Service", "Be kind.", [&agreed] { agreed = true; });
        driver->WaitFor("AgreementWindow/Frame/Buttons/" + button);
        // Being present is not enough for a click: the button must also be reachable.
        driver->WaitUntilReachable("AgreementWindow/Frame/Buttons/" + button);
        driver->Click("AgreementWindow/Frame/Buttons/" + button);
        driver->WaitUntil([&] { return driver->Find("AgreementWindow/Frame") == nullptr; },
                          "the window to close");
        EXPECT_EQ(agreed, button == "Agree");
    }
}

TEST_F(RuleViews, AnUnlockedTerritoryIsToastedAndWindowsNotBuiltYetSaySo) {
    QuestViews::Current().ShowTerritoryUnlocked("hollowfen");
    auto* toasts = ToastController::Instance();
    ASSERT_NE(toasts, nullptr);
    // The toast may not be current at once, so the test waits, and it stops here on failure
    // because the next line reads through the pointer.
    ASSERT_TRUE(driver->WaitUntil([&] { return toasts->Current() != nullptr; }, "the toast"));
    // The cast gives null for any other kind of toast, so this checks the kind and not merely that
    // something was shown.
    EXPECT_NE(dynamic_cast<const UnlockTerritoryToastData*>(toasts->Current().get()), nullptr);

    // A window that the player asked for says so on the screen; one that the game opens by itself, only
    // in the log.
    constexpr WindowKey<> unbuilt{"sample window"};
    // The quiet call has to come first. Once Open has put its box up, the check that no box is
    // present could no longer tell what this call did.
    Windows::OpenIfOffered(unbuilt);
    EXPECT_TRUE(Logged("The sample window is not available yet."));
    EXPECT_EQ(driver->Find("MessageBox/Frame/Body/Message"), nullptr);
    Windows::Open(unbuilt);
    driver->WaitFor("MessageBox/Frame/Body/Message");
    EXPECT_EQ(driver->Find("MessageBox/Frame/Body/Message")->GetComponent<engine::Text>()->GetText(),
              "The sample window is not available yet.");
    EXPECT_TRUE(Logged("The sample window is not available yet."));
}

TEST_F(RuleViews, ABattleSceneThatMustBeLeftLeadsHome) {
    // The test first leaves the town, since going home from home would show nothing.
    driver->Click("CurrencyBar/Back");
    // The scene's name alone is not enough: the loading screen must be down too before the way
    // back is begun.
    ASSERT_TRUE(
        driver->WaitUntil([] { return CurrentSceneName() == "Territory" && !LoadingScreen::IsShowing(); },
                          "the territory", GameDriver::LONG_WAIT));
    BattleNavigation::Current().GoHome();
    EXPECT_TRUE(driver->WaitUntil([] { return CurrentSceneName() == "Town" && !LoadingScreen::IsShowing(); },
                                  "the town again", GameDriver::LONG_WAIT));
}

/// The level-up windows that the current scene shows, from the top, by the levels each names.
std::vector<std::int32_t> LevelUpWindowsShown() {
    std::vector<std::int32_t> shown;
    if (const auto scene = UIManager::Instance()->CurrentScene())
        for (const auto& window : scene->WindowStack())
            if (const auto levelUp = std::dynamic_pointer_cast<LevelUpWindow>(window))
                shown.push_back(levelUp->LevelsGained);
    return shown;
}

TEST_F(RuleViews, LevelsGainedBetweenScenesShowInTheNextAndAWindowLeftUnreadFollowsThePlayer) {
    // The cast to a reference throws if the app's own views are not installed, which ends the test
    // at once. The concrete type is needed for LevelUps().
    auto& views = dynamic_cast<AppClientViews&>(ClientViews::Current());
    // Two level-ups while the town gives way to the territory wait for it, and both show there.
    driver->Click("CurrencyBar/Back");
    // A goal scene marks a change that is under way. Asking for the windows before that would put
    // them in the town and test something else.
    ASSERT_TRUE(
        driver->WaitUntil([] { return UIManager::Instance()->GoalScene() != nullptr; }, "the way out"));
    views.ShowLevelUpWindow(1);
    views.ShowLevelUpWindow(2);
    // Checked straight after the calls, with no waiting, while the town is still the current
    // scene.
    EXPECT_EQ(LevelUpWindowsShown(), std::vector<std::int32_t>{}) << "shown in the town being left";
    ASSERT_TRUE(
        driver->WaitUntil([] { return CurrentSceneName() == "Territory" && !LoadingScreen::IsShowing(); },
                          "the territory", GameDriver::LONG_WAIT));
    // The list runs from the top of the stack, so the window asked for last comes first: 1 then 2
    // gives {2, 1}.
    EXPECT_EQ(LevelUpWindowsShown(), (std::vector<std::int32_t>{2, 1}));
    ASSERT_NE(driver->WaitFor("LevelUp/Frame/Continue"), nullptr);
    driver->WaitUntilReachable("LevelUp/Frame/Continue");
    // The click reaches the top window, the one for 2, and leaves the one for 1 open.
    driver->Click("LevelUp/Frame/Continue");
    ASSERT_TRUE(driver->WaitUntil([] { return LevelUpWindowsShown().size() == 1; }, "the read one to close"));
    // Only pressing Continue counts as reading. The 2 is gone from the unread list, while the 1
    // stays although its window has been on the screen.
    EXPECT_EQ(views.LevelUps().Unread(), std::vector<std::int32_t>{1});

    // The one left open goes with the territory, and the town shows it again until it is read.
    BattleNavigation::Current().GoHome();
    ASSERT_TRUE(driver->WaitUntil([] { return CurrentSceneName() == "Town" && !LoadingScreen::IsShowing(); },
                                  "the town again", GameDriver::LONG_WAIT));
    // The window for 2 must not return with it: one already read is not shown again.
    EXPECT_EQ(LevelUpWindowsShown(), std::vector<std::int32_t>{1});
    ASSERT_NE(driver->WaitFor("LevelUp/Frame/Continue"), nullptr);
    driver->WaitUntilReachable("LevelUp/Frame/Continue");
    driver->Click("LevelUp/Frame/Continue");
    ASSERT_TRUE(driver->WaitUntil([] { return LevelUpWindowsShown().empty(); }, "the last to close"));
    // An empty unread list means that no later scene has a window left to show.
    EXPECT_EQ(views.LevelUps().Unread(), std::vector<std::int32_t>{});
}

// Nothing is called here to start the timer; entering the game in the fixture must have done it.
TEST_F(RuleViews, EnteringTheGameStartsTheDailyLoginTimerForTheNextServerMidnight) {
    ASSERT_TRUE(DailyLoginTimer::InstanceExists());
    EXPECT_TRUE(DailyLoginController::InstanceExists()) << "the day's reward was asked for";
    driver->WaitUntilIdle("the day's reward to be asked for");
    // The Date() parts are compared, not the full times, since the two values are worked out at
    // different moments.
    EXPECT_EQ(DailyLoginTimer::Instance()->NextDailyLoginRefresh.Date(),
              DailyLoginTimer::NextMidnight().Date());
}

// A guided step whose asset start-up has not loaded cannot wait for it on the main thread: it ends there,
// logged, with no loading screen left up and nothing half built, and the next log-in starts it again.
TEST_F(RuleViews, AGuidedStepWhoseAssetIsNotInYetEndsCleanlyWhereItIs) {
    // A player past the tutorial: start-up loaded neither archive, and this first ask starts the load.
    driver->ExpectError("Temporary Game Freeze waiting on Task");
    // Both errors are part of the expected course, so they are announced before the step that logs
    // them.
    driver->ExpectError("The guided tutorial's CharacterCreate step cannot start");
    // Put up by hand first, so that finding it gone later shows that the failed step took it down,
    // not that it was never there.
    ClientViews::Current().ShowLoadingScreen();
    TutorialViews::Current().StartGuidedStep(GuidedTutorialType::CharacterCreate);
    // The game is given time to run on before the state is read, so that anything left behind
    // would show.
    driver->PassTime(1);
    EXPECT_FALSE(LoadingScreen::IsShowing());
    EXPECT_EQ(driver->App().FindObjectOfType<TutorialCinematic>(), nullptr) << "a cinematic was half begun";
    // The cast gives null both for no scene and for a scene of another kind, so the next check
    // covers either before TownID is read.
    const auto* town = dynamic_cast<const TownScene*>(UIManager::Instance()->CurrentScene().get());
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->TownID, "burdens_rest") << "the step left the player where they were";
}

}  // namespace
}  // namespace corvel::testing
