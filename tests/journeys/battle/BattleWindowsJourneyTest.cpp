/*
 * Walks one battle through its log panel, an ally's details and the concession by clicks alone,
 * without playing a card. The steps share that battle and run in order: the log and the details
 * are closed again before the next step, and the concession comes last because it ends the battle
 * and leaves the scene.
 */
#include "BattleJourney.h"
#include "BattlePlay.h"

#include "battle/core/Battle.h"
#include "battle/fighters/AllyFighter.h"
#include "battle_view/allies/AlliesPanel.h"
#include "battle_view/windows/BattleWindows.h"
#include "engine/scene/Node.h"
#include "screens/battle/AllyWindows.h"

namespace corvel::testing {
namespace {

// Each direct child adds its active flag as 0 or 1, so of three children with one switched off,
// two are counted; deeper nodes are not looked at.
std::size_t ShownLines(const engine::Node& content) {
    std::size_t shown = 0;
    for (const auto& child : content.Children()) shown += child->ActiveSelf();
    return shown;
}

TEST_F(BattleJourney, TheLogAnAllysDetailsAndAConcessionAreReachedByClicks) {
    auto* scene = EnterBattleAt("fight_1");
    ASSERT_NE(scene, nullptr);
    // This shared pointer keeps the battle alive after its scene is left, which the report at the
    // end relies on.
    const auto battle = scene->Battle();
    ASSERT_TRUE(driver->WaitUntil([&] { return WaitsForTheCards(*driver, *battle); }, "the first turn",
                                  GameDriver::LONG_WAIT));

    // The log slides out from its button and lists what has happened so far.
    driver->Click("HUD/LogToggle");
    driver->WaitUntilAtRest("LogPanel/Mover");
    auto* lines = driver->Find("LogLines");
    ASSERT_NE(lines, nullptr);
    EXPECT_GE(ShownLines(*lines), 1u);
    auto problems = driver->Snapshot("battle-log-open");
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    driver->Click("HUD/LogToggle");
    driver->WaitUntilAtRest("LogPanel/Mover");

    // A tap on an ally's panel opens its details.
    auto* allies = driver->App().FindObjectOfType<AlliesPanel>();
    ASSERT_NE(allies, nullptr);
    const auto panels = allies->GetAllyPanels();
    ASSERT_FALSE(panels.empty());
    const std::string name = panels.front()->Ally()->DisplayName;
    driver->ClickAt(driver->ScreenPointOf(panels.front()->Owner()));
    ASSERT_NE(driver->WaitFor("BattleAllyWindow/Frame"), nullptr);
    driver->WaitUntilAtRest("BattleAllyWindow/Frame");
    problems = driver->Snapshot("battle-ally-details");
    EXPECT_TRUE(problems.empty()) << problems.front();
    driver->Click("BattleAllyWindow/Frame/CloseButton");
    driver->WaitUntil([&] { return driver->Find("BattleAllyWindow/Frame") == nullptr; },
                      "the details to close");

    // Back asks first; the confirmation concedes once, and the battle scene leads back to the instance.
    driver->Click("HUD/Back");
    ASSERT_NE(driver->WaitFor("BattleQuitConfirmation/Frame"), nullptr);
    driver->WaitUntilAtRest("BattleQuitConfirmation/Frame");
    driver->Click("BattleQuitConfirmation/Frame/Body/Concede");
    EXPECT_TRUE(driver->WaitUntil([&] { return BattleHasEnded(*battle); }, "the concession"));
    // The battle ends before its scene is gone, so leaving is a wait of its own, with a longer
    // limit.
    ASSERT_TRUE(driver->WaitUntil([&] { return !CurrentBattleScene(); }, "the battle scene to be left",
                                  GameDriver::LONG_WAIT));
    EXPECT_EQ(battle->BuildReport(BattleResultType::Quit).result, BattleResultType::Quit);
}

}  // namespace
}  // namespace corvel::testing
