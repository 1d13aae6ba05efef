// A newcomer's hands: Escape pressed while a window opens, Escape on a window whose one way out is taking
// what it gives, a quick double click on a button that closes its window, and a press beside a control.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "client/root/Corvel2.h"
#include "data/inventory/Inventory.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Selectable.h"
#include "journeys/RoadSteps.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"
#include "screens/character/equipment/EquipmentSelectionWindow.h"
#include "screens/character/profile/StatPointDistributor.h"
#include "screens/daily/DailyLoginWindow.h"
#include "screens/items/ItemsReceivedWindow.h"
#include "screens/quests/QuestLootWindow.h"
#include "screens/world/npcs/DialogueWindow.h"
#include "screens/world/npcs/NPCWindow.h"
#include "screens/world/town/Town.h"
#include "screens/world/town/TownButton.h"
#include "support/Cinematic.h"
#include "ui/UIManager.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

using road::WaitForScreen;
using road::WaitUntilSettled;

engine::Node* TownPlace(GameDriver& driver, std::string_view displayName) {
    for (auto* button : driver.App().FindObjectsOfType<TownButton>())
        if (button->Data() && button->Data()->displayName == displayName &&
            button->Owner().ActiveInHierarchy())
            return &button->Owner();
    return nullptr;
}

/// Every window open over the current screen and on the error stack, topmost first.
std::vector<std::shared_ptr<IWindowedUIAsset>> OpenWindows() {
    std::vector<std::shared_ptr<IWindowedUIAsset>> windows;
    if (auto* manager = UIManager::Instance()) {
        for (const auto& window : manager->ErrorStack()) windows.push_back(window);
        if (const auto scene = manager->CurrentScene())
            for (const auto& window : scene->WindowStack()) windows.push_back(window);
    }
    return windows;
}

/// The open windows by their content's name, topmost first.
std::vector<std::string> OpenWindowNames() {
    std::vector<std::string> names;
    for (const auto& window : OpenWindows())
        names.push_back(dynamic_cast<AbstractUIAsset&>(*window).TransitionHandler().Name());
    return names;
}

template <class Asset>
bool IsOpen() {
    for (const auto& window : OpenWindows())
        if (std::dynamic_pointer_cast<Asset>(window)) return true;
    return false;
}

/// Window content on the screen that no open window owns: nothing could ever close it.
std::vector<std::string> OrphanedContent(GameDriver& driver) {
    std::vector<std::string> orphans;
    for (auto* root : driver.App().FindObjectsOfType<UIAssetRoot<>>())
        if (!root->Asset()) orphans.push_back(root->Owner().Path());
    return orphans;
}

/// Presses and lets go at the point; with Escape pressed in the frame of the release, when asked.
void ClickWithEscape(GameDriver& driver, glm::vec2 point, bool escapeWithTheRelease) {
    driver.Input().MovePointer(0, point);
    driver.Input().PressPointer(0, point);
    driver.Frame();
    driver.Input().ReleasePointer(0, point);
    if (escapeWithTheRelease) driver.Input().PressKey(engine::Key::Escape);
    driver.Frame();
}

/// Escape, one press at a time, until nothing is open; the town's buttons take presses again.
void EscapeBackToTheTown(GameDriver& driver, const std::string& row) {
    for (int press = 0; press < 6 && !OpenWindows().empty(); ++press) {
        WaitUntilSettled(driver, "the window to be up");
        driver.Press(engine::Key::Escape);
        WaitUntilSettled(driver, "the window to go");
    }
    EXPECT_TRUE(OpenWindows().empty()) << row << ": Escape closes nothing more";
    EXPECT_EQ(OrphanedContent(driver), std::vector<std::string>{}) << row;
    EXPECT_EQ(driver.App().FindObjectOfType<DialogueWindow>(), nullptr) << row;
    EXPECT_EQ(driver.App().FindObjectOfType<NPCWindow>(), nullptr) << row;
    auto* holt = TownPlace(driver, "Warden Holt");
    ASSERT_NE(holt, nullptr) << row;
    const auto* under = engine::EventSystem::Of(driver.App()).Pick(driver.ScreenPointOf(*holt));
    EXPECT_TRUE(under && (under == holt || under->IsChildOf(holt))) << row << ": the town takes no press";
}

enum class Opening { WardenHoltsFirstVisit, AcceptInTheConversation };

struct EscapeRow {
    Opening opening;
    /// Frames between the press that opens and Escape; 0 is in the frame of the press itself.
    int frames;
};

std::string RowName(const ::testing::TestParamInfo<EscapeRow>& info) {
    return std::string(info.param.opening == Opening::WardenHoltsFirstVisit ? "Holt" : "Accept") + "After" +
           std::to_string(info.param.frames) + "Frames";
}

class EscapeAsAWindowOpens : public ::testing::TestWithParam<EscapeRow> {};

// A window closed before its content came in left the content on the screen, with no asset behind it: an
// empty dialogue frame over a darkened town that no press or key could close.
TEST_P(EscapeAsAWindowOpens, ClosesWhatIsOpenOrNothingAndNeverLeavesAFrameWithoutAWayOut) {
    const auto [opening, frames] = GetParam();
    const std::string row = RowName({GetParam(), 0});
    GameDriver driver(GameLaunch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    ASSERT_TRUE(driver.WaitUntil([&] { return TownPlace(driver, "Warden Holt") != nullptr; }, "Warden Holt"));
    glm::vec2 point = driver.ScreenPointOf(*TownPlace(driver, "Warden Holt"));
    if (opening == Opening::AcceptInTheConversation) {
        // Past the first visit's greeting, to the quest's Accept.
        driver.ClickAt(point);
        DialogueWindow* greeting = nullptr;
        ASSERT_TRUE(driver.WaitUntil(
            [&] {
                greeting = driver.App().FindObjectOfType<DialogueWindow>();
                return greeting && !LoadingScreen::IsShowing();
            },
            "the greeting", GameDriver::LONG_WAIT));
        WaitUntilSettled(driver, "the greeting");
        ASSERT_FALSE(greeting->Buttons().empty());
        driver.ClickAt(driver.ScreenPointOf(greeting->Buttons().front()->Owner()));
        ASSERT_TRUE(driver.WaitUntil([&] { return !driver.App().FindObjectOfType<DialogueWindow>(); },
                                     "the greeting to close"));
        WaitUntilSettled(driver, "the NPC window");
        engine::Node* accept = nullptr;
        for (auto* tile : driver.App().FindObjectsOfType<NPCQuestTile>())
            if (tile->QuestID() == "the_wolfden") accept = tile->Owner().FindInSubtree("Accept");
        ASSERT_NE(accept, nullptr);
        point = driver.ScreenPointOf(*accept);
    }
    ClickWithEscape(driver, point, frames == 0);
    if (frames > 0) {
        // Escape lands in the row's frame of the window's way in: the count of frames is the point.
        driver.Frames(frames - 1);
        driver.Press(engine::Key::Escape);
    }
    WaitUntilSettled(driver, "what Escape left");
    // Two seconds more, in which content that Escape cut off on its way would come up with nothing to own it.
    driver.PassTime(2);
    EXPECT_EQ(OrphanedContent(driver), std::vector<std::string>{}) << row;
    for (const auto& window : OpenWindows())
        EXPECT_EQ(dynamic_cast<AbstractUIAsset&>(*window).CurrentState(), UIAssetState::Ready)
            << row << ": a window that never came up";
    driver.Snapshot(row);
    EscapeBackToTheTown(driver, row);
}

INSTANTIATE_TEST_SUITE_P(NewcomerJourney, EscapeAsAWindowOpens,
                         ::testing::Values(EscapeRow{Opening::WardenHoltsFirstVisit, 0},
                                           EscapeRow{Opening::WardenHoltsFirstVisit, 2},
                                           EscapeRow{Opening::WardenHoltsFirstVisit, 3},
                                           EscapeRow{Opening::WardenHoltsFirstVisit, 4},
                                           EscapeRow{Opening::AcceptInTheConversation, 0},
                                           EscapeRow{Opening::AcceptInTheConversation, 2},
                                           EscapeRow{Opening::AcceptInTheConversation, 3}),
                         RowName);

QuestProgressionPhase PhaseOf(const std::string& questID) {
    const auto quest = QuestController::Current()->questStorage().ByID(questID);
    return quest ? quest->Phase : QuestProgressionPhase::Locked;
}

/// Closes the windows of what the day gave one after another, as many as come, each by the press given;
/// fails once they have not all gone within a long wait.
void CloseWhatTheDayGave(GameDriver& driver, const std::function<void()>& close) {
    const auto deadline = std::chrono::steady_clock::now() + GameDriver::LONG_WAIT;
    while (driver.Find("ItemsReceived/Frame/Continue")) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "what the day gave was still open after " << GameDriver::LONG_WAIT.count()
                          << " s; " << driver.DescribeScreen();
            return;
        }
        WaitUntilSettled(driver, "what the day gave");
        close();
        driver.WaitUntilIdle("the window of what the day gave to close");
    }
}

TEST(NewcomerJourney, EscapeOnTheDaysRewardOrAQuestsRewardTakesTheWindowsOneWayOut) {
    GameDriver driver(GameLaunch(nullptr, DailyRewards::On));
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    ASSERT_NE(driver.WaitFor("DailyLogin/Frame/Continue", GameDriver::LONG_WAIT), nullptr)
        << "no reward on arrival";
    WaitUntilSettled(driver, "the day's reward");
    driver.Press(engine::Key::Escape);
    // As Continue does: what the day gave is shown.
    ASSERT_NE(driver.WaitFor("ItemsReceived/Frame/Continue", GameDriver::LONG_WAIT), nullptr)
        << "Escape hid what arrived";
    EXPECT_FALSE(IsOpen<DailyLoginWindowAsset>());
    CloseWhatTheDayGave(driver, [&] { driver.Press(engine::Key::Escape); });
    WaitUntilSettled(driver, "the town");

    // Opening the log is what its first quest asks; its reward comes over the log.
    driver.Click("Strip/Quests");
    ASSERT_NE(driver.WaitFor("QuestLoot/Frame/Accept", GameDriver::LONG_WAIT), nullptr)
        << "the page's quest brought no reward";
    WaitUntilSettled(driver, "the reward window");
    const auto points = Corvel2::Instance().inventory().GetCurrency("sp");
    driver.Press(engine::Key::Escape);
    EXPECT_TRUE(driver.WaitUntil([&] { return PhaseOf("read_the_log") == QuestProgressionPhase::Looted; },
                                 "Escape to take the quest's reward"));
    EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("sp"), points + 2);
    WaitUntilSettled(driver, "the reward taken");
    EXPECT_FALSE(IsOpen<QuestLootWindowAsset>());
    EXPECT_NE(driver.Find("QuestTracker/Frame"), nullptr) << "one press closes one window";
}

/// Clicks the button, then clicks the same place again a quarter of a second later, as a quick hand does,
/// once the window has closed: if the server takes longer to answer, the time runs slower until it has.
void DoubleClick(GameDriver& driver, std::string_view path, const std::function<bool()>& closed) {
    constexpr double GAP = 0.25;
    auto* button = driver.WaitFor(path);
    ASSERT_NE(button, nullptr) << path;
    WaitUntilSettled(driver, "the window to take presses");
    const glm::vec2 point = driver.ScreenPointOf(*button);
    driver.Input().MovePointer(0, point);
    driver.Input().PressPointer(0, point);
    driver.Frame(0.05);
    driver.Input().ReleasePointer(0, point);
    driver.Frame(0.005);
    double passed = 0.005;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!closed() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        driver.Frame(0.001);
        passed += 0.001;
    }
    ASSERT_TRUE(closed()) << path << " closed nothing";
    ASSERT_LT(passed, GAP);
    for (; passed + 1.0 / 60 < GAP; passed += 1.0 / 60) driver.Frame();
    driver.Input().PressPointer(0, point);
    driver.Frame(0.05);
    driver.Input().ReleasePointer(0, point);
    driver.Frame();
    WaitUntilSettled(driver, "the second click");
}

/// Escape until only the windows given are open, so that what a wrong click opened does not stand in the
/// way of the next case.
void CloseAllBut(GameDriver& driver, const std::vector<std::string>& kept) {
    for (int press = 0; press < 4 && OpenWindows().size() > kept.size(); ++press) {
        driver.Press(engine::Key::Escape);
        WaitUntilSettled(driver, "the window opened beneath to close");
    }
}

TEST(NewcomerJourney, TheSecondClickOfADoubleClickThatClosedAWindowLandsOnNothingBeneath) {
    GameDriver driver(GameLaunch(nullptr, DailyRewards::On));
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);

    // The day's Continue: the first window of what arrived stays to be read.
    ASSERT_NE(driver.WaitFor("DailyLogin/Frame/Continue", GameDriver::LONG_WAIT), nullptr);
    const auto announced = [] {
        std::size_t count = 0;
        for (const auto& window : OpenWindows())
            if (std::dynamic_pointer_cast<ItemsReceivedWindowAsset>(window)) ++count;
        return count;
    };
    std::size_t opened = 0;
    DoubleClick(driver, "DailyLogin/Frame/Continue", [&] {
        opened = announced();
        return !IsOpen<DailyLoginWindowAsset>();
    });
    ASSERT_GE(opened, 1u);
    EXPECT_EQ(announced(), opened) << "the second click closed what the day gave unseen";
    CloseWhatTheDayGave(driver, [&] { driver.Click("ItemsReceived/Frame/Continue"); });
    WaitUntilSettled(driver, "the town");

    driver.Click("CurrencyBar/Portrait");
    ASSERT_NE(driver.WaitFor("PlayerProfile/Frame/Pages/InfoTab/Facts/SpendPoints"), nullptr);
    WaitUntilSettled(driver, "the profile");
    const auto profileOnly = OpenWindowNames();

    // Stat Points' Confirm, over the profile's All Stats.
    driver.Click("PlayerProfile/Frame/Pages/InfoTab/Facts/SpendPoints");
    ASSERT_NE(driver.WaitFor("StatPointDistributor/Frame/Stats/Health/More"), nullptr);
    WaitUntilSettled(driver, "the stat points");
    driver.Click("StatPointDistributor/Frame/Stats/Health/More");
    driver.WaitUntilIdle("the point to show");
    DoubleClick(driver, "StatPointDistributor/Frame/Foot/Confirm",
                [] { return !IsOpen<StatPointDistributorUIAsset>(); });
    EXPECT_EQ(OpenWindowNames(), profileOnly) << "the second Confirm opened a window beneath";
    CloseAllBut(driver, profileOnly);

    // Equip on the helm, over the slots of the profile.
    driver.Click("PlayerProfile/Frame/Pages/Tabs/TabEquipment");
    ASSERT_NE(driver.WaitFor("PlayerProfile/Frame/Pages/EquipmentTab/Slots/Head"), nullptr);
    WaitUntilSettled(driver, "the equipment");
    driver.Click("PlayerProfile/Frame/Pages/EquipmentTab/Slots/Head");
    ASSERT_NE(driver.WaitFor("EquipmentSelection/Frame/List"), nullptr);
    WaitUntilSettled(driver, "the helms");
    auto* helms = driver.App().FindObjectOfType<EquipmentSelectionWindow>();
    ASSERT_NE(helms, nullptr);
    EquippableTile* other = nullptr;
    for (const auto& tile : helms->Tiles())
        if (tile && !tile->Equipped()) other = tile.Get();
    ASSERT_NE(other, nullptr) << "a helm that the hero does not wear";
    driver.ClickAt(driver.ScreenPointOf(other->Owner()));
    ASSERT_TRUE(
        driver.WaitUntil([&] { return helms->SelectedTile() == other; }, "the other helm to be chosen"));
    DoubleClick(driver, "EquipmentSelection/Frame/Actions/Equip",
                [] { return !IsOpen<EquipmentSelectionWindowAsset>(); });
    EXPECT_EQ(OpenWindowNames(), profileOnly) << "the second Equip opened a window beneath";
    EXPECT_EQ(driver.App().FindObjectOfType<EquipmentSelectionWindow>(), nullptr);
}

/// The node's path from the window's content down, without the standard button's inner parts.
std::string WindowPath(const engine::Node& node) {
    std::string path = node.Path();
    if (const auto scene = path.rfind(" Scene/"); scene != std::string::npos) path.erase(0, scene + 7);
    if (const auto spawned = path.find("/SpawnedInstanceParent"); spawned != std::string::npos)
        path.erase(spawned);
    return path;
}

/// Presses a few pixels outside each edge of every control that takes presses, at the middle of the edge:
/// none may reach the control.
std::vector<std::string> PressesBesideControlsThatReachThem(GameDriver& driver) {
    constexpr float OUTSIDE = 3;
    std::vector<std::string> reached;
    auto& events = engine::EventSystem::Of(driver.App());
    for (const auto& control : driver.ReachableControls()) {
        auto* node = driver.Find(control.path);
        auto* rect = node ? node->Rect() : nullptr;
        if (!rect) continue;
        // World space is screen pixels under these canvases, from the bottom left.
        const auto corners = rect->GetWorldCorners();
        const glm::vec2 low(corners.Min()), high(corners.Max()), middle = (low + high) * 0.5f;
        const struct {
            const char* side;
            glm::vec2 point;
        } beside[] = {{"below", {middle.x, low.y - OUTSIDE}},
                      {"above", {middle.x, high.y + OUTSIDE}},
                      {"left of", {low.x - OUTSIDE, middle.y}},
                      {"right of", {high.x + OUTSIDE, middle.y}}};
        for (const auto& [side, point] : beside) {
            const auto* hit = events.Pick(point);
            if (hit && (hit == node || hit->IsChildOf(node)))
                reached.push_back(fmt::format("{} px {} {} reaches it", OUTSIDE, side, WindowPath(*node)));
        }
    }
    return reached;
}

// The He button took presses 13 px below its drawn edge, in the gap above the Name field: the standard
// button's art reaches past the button for its lip and shadow, and it was the art that took the presses.
TEST(NewcomerJourney, EveryControlOfYourHeroAnswersWhereItIsDrawnAndNoFurther) {
    auto options = GameLaunch();
    options.standInStart = "character-step";
    GameDriver driver(std::move(options));
    TapPastTheCinematic(driver);
    ASSERT_NE(
        driver.WaitFor("CustomizeAppearance/Frame/Choices/PronounRow/Buttons/He", GameDriver::LONG_WAIT),
        nullptr);
    WaitUntilSettled(driver, "Your Hero");
    driver.Snapshot("your-hero");
    const auto controls = driver.ReachableControls();
    ASSERT_GT(controls.size(), 10u);
    EXPECT_EQ(PressesBesideControlsThatReachThem(driver), std::vector<std::string>{});

    // A press in the gap between the pronouns and the Name field picks no pronoun.
    auto* he = driver.Find("CustomizeAppearance/Frame/Choices/PronounRow/Buttons/He");
    auto* name = driver.Find("CustomizeAppearance/Frame/Choices/NameRow/NameInput");
    const float gapTop = he->Rect()->GetWorldCorners().Min().y;
    const float gapBottom = name->Rect()->GetWorldCorners().Max().y;
    ASSERT_GT(gapTop, gapBottom + 2);
    const glm::vec2 inTheGap(driver.ScreenPointOf(*he).x, (gapTop + gapBottom) * 0.5f);
    const auto* hit = engine::EventSystem::Of(driver.App()).Pick(inTheGap);
    EXPECT_FALSE(hit && (hit == he || hit->IsChildOf(he))) << "the gap above the Name field picks He";

    driver.SetScreen({960, 720});
    driver.WaitUntilIdle("Your Hero at 4:3");
    EXPECT_EQ(PressesBesideControlsThatReachThem(driver), std::vector<std::string>{}) << "at 4:3";
}

}  // namespace
}  // namespace corvel::testing
