#include <gtest/gtest.h>

#include <unistd.h>

#include <boost/json.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "BattlePlay.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle_view/allies/AlliesPanel.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/hud/DiscardButton.h"
#include "battle_view/hud/FighterStatePanels.h"
#include "battle_view/scene/TutorialBattle.h"
#include "battle_view/windows/BattleUICanvas.h"
#include "client/tracking/TrackingController.h"
#include "data/codex/Codex.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "journeys/TutorialSteps.h"
#include "quests/tutorial/TutorialController.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/JsonFiles.h"
#include "support/Reading.h"
#include "support/StandInServer.h"
#include "ui/tutorial/TutorialCinematic.h"
#include "ui/tutorial/TutorialPointer.h"
#include "ui/tutorial/TutorialText.h"

namespace corvel::testing {
namespace {

using namespace tutorial;

/// The sample world with a start of the journey's own: a new player who is still to play the first battle.
class TutorialBattleJourney : public ::testing::Test {
protected:
    // The process id in the name keeps two test processes that run at once out of each other's
    // world. Tests in one process share the path, which works because each fixture is destroyed
    // before the next is made.
    TutorialBattleJourney()
        : world(std::filesystem::temp_directory_path() /
                ("corvel-first-battle-world-" + std::to_string(getpid()))) {
        // A run that ended before its destructor may have left a directory under the same id. The
        // recursive copy below has no overwrite option, so it would throw on the first file that
        // already exists.
        std::filesystem::remove_all(world);
        std::filesystem::copy(StandInServer::SampleWorld(), world, std::filesystem::copy_options::recursive);
        WriteJson(world / "starts" / "first-battle.json",
                  boost::json::object{
                      {"tutorial", boost::json::object{{"highestGuidedTutorial", "None"},
                                                       {"triggeredTutorial", boost::json::array{}}}}});
    }
    ~TutorialBattleJourney() override {
        // The overload with an error code keeps a failed removal from throwing, because an
        // exception that leaves a destructor ends the whole test process.
        std::error_code ignored;
        std::filesystem::remove_all(world, ignored);
    }

    // Takes the common launch options and changes just the world and the start. It returns a copy,
    // so a test could alter its own options without touching another's.
    GameDriver::Options Launch() const {
        auto options = GameLaunch();
        options.standInWorld = world;
        options.standInStart = "first-battle";
        return options;
    }

    // The directory must outlive the driver that reads it. Each test holds its driver as a local,
    // which is gone before the fixture's destructor removes the directory.
    std::filesystem::path world;
};

/// The present screen at 4:3, 16:9 and a tall 20:9, back at 16:9 afterwards.
void LookAtEveryWidth(GameDriver& driver, const std::string& name) {
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        // The snapshot has to wait for the new layout, or it would show the places of the shape
        // before.
        driver.WaitUntilIdle("the screen to be laid out again");
        driver.Snapshot(name);
    }
    // The tests tap at {640, 360}, which is the middle of the screen only at 1280 by 720, so the
    // shape is put back before returning.
    driver.SetScreen({1280, 720});
    driver.WaitUntilIdle("the screen to be laid out again");
}

/// Where the commander's cell is drawn.
ScreenBox CommanderCellBox(GameDriver& driver, BattleSceneController& scene) {
    // Goes from the battle's model to the board: the first enemy with the commander's template
    // whose tile exists and has a box on the screen decides the answer. When none does, the
    // failure is recorded and an empty box returned; the caller runs on, so its own check of that
    // box is likely to fail as well.
    for (const auto& enemy : *scene.Battle()->CurrentEnemies())
        if (enemy->TemplateID == Script::FIGHTER_1)
            if (auto* tile = scene.Board()->GetTile(std::optional<Index2>(enemy->Position)))
                if (const auto box = BoxOnScreen(driver, tile->Owner())) return *box;
    ADD_FAILURE() << "no cell of the dragon commander";
    return {};
}

/// Where the commander's turn counter is drawn.
ScreenBox CommanderCounterBox(GameDriver& driver) {
    // Starts from the fighters as drawn, not from the model's list as the cell's box does, since
    // the counter hangs under the fighter's node. Fighters without a model and counters that are
    // switched off are passed over, and the first counter with a box wins.
    for (auto* enemy : driver.App().FindObjectsOfType<FighterController>())
        if (enemy->Model() && enemy->Model()->TemplateID == Script::FIGHTER_1)
            if (auto* panel = enemy->Owner().GetComponentInChildren<CoolDownCountersPanel>())
                for (auto* counter : panel->Counters())
                    if (counter->Owner().ActiveInHierarchy())
                        if (const auto box = BoxOnScreen(driver, counter->Owner())) return *box;
    ADD_FAILURE() << "no turn counter over the dragon commander";
    return {};
}

TEST_F(TutorialBattleJourney, TheCinematicOpensOnABattleWhoseControlsAreAllOff) {
    GameDriver driver(Launch());
    // The line on the first plate shows that the cinematic is up, and the battle scene is waited
    // for behind it. Both loads may be slow, hence the long wait.
    ASSERT_NE(driver.WaitFor("TutorialCinematic/Panel1/Plate/Line", GameDriver::LONG_WAIT), nullptr);
    auto* scene = WaitForTheBattleScene(driver);
    ASSERT_NE(scene, nullptr) << "the battle loads behind the cinematic";
    driver.PassTime(1);  // The first picture fades in; the battle behind it never stands still.

    // Every control of the battle is off while the pictures play.
    ASSERT_NE(driver.Find("HUD"), nullptr);
    // The HUD itself was found just before, so a null here speaks of the control and not of a HUD
    // that has yet to load.
    for (const char* hidden : {"HUD/Back", "HUD/Discard", "HUD/Settings", "HUD/LogToggle"})
        EXPECT_EQ(driver.Find(hidden), nullptr) << hidden << " is hidden";
    auto* hud = driver.App().FindObjectOfType<BattleUICanvas>();
    ASSERT_TRUE(hud && hud->DiscardButton());
    // ActiveSelf reads the button's own flag, so this holds even if a parent were what hides it
    // from Find.
    EXPECT_FALSE(hud->DiscardButton()->Owner().ActiveSelf());
    for (auto* panel : driver.App().FindObjectsOfType<AllyPanel>())
        if (auto* button = panel->GetComponent<engine::Button>()) EXPECT_FALSE(button->Enabled());
    // The three cards are already drawn, but none is live, so none would take a drag yet.
    EXPECT_EQ(CardsOnScreen(driver).size(), 3u);
    EXPECT_TRUE(LiveCards(driver).empty());
    EXPECT_TRUE(Hands(driver).empty()) << "no hand before the cinematic has ended";
    // Allies lent to the player for this battle must not stay in the book after it is built, or
    // they would look like part of the codex outside it.
    const auto& lent = Codex::AllyBook();
    for (const auto& ally : *scene->Battle()->Player().Allies())
        EXPECT_FALSE(lent.Contains(ally->AllyID))
            << ally->AllyID << " was lent only while the battle was built";

    LookAtEveryWidth(driver, "tutorial-cinematic-first");
    // Escape skips nothing; a tap goes on to the second picture, a double tap's second press is dropped.
    driver.Press(engine::Key::Escape);
    // Gives a wrong skip the time to show itself. Checked at once, the first picture would still
    // be there even if Escape had started the cross-fade.
    driver.PassTime(1);
    EXPECT_TRUE(driver.Find("TutorialCinematic/Panel1")->ActiveInHierarchy());
    // Two presses in quick succession must count as one tap. If both counted, the second would end
    // the cinematic, which is why the cinematic is looked for again below.
    driver.DoubleClickAt({640, 360});
    driver.PassTime(1);  // The pictures cross-fade.
    ASSERT_NE(driver.Find("TutorialCinematic/Panel2"), nullptr);
    EXPECT_TRUE(driver.Find("TutorialCinematic/Panel2")->ActiveInHierarchy());
    LookAtEveryWidth(driver, "tutorial-cinematic-second");
    EXPECT_NE(driver.Find("TutorialCinematic"), nullptr) << "the second press of the double tap is no tap";
    // A tap well after the double one counts again, and from the second picture it ends the
    // cinematic.
    driver.ClickAt({640, 360});
    ASSERT_TRUE(driver.WaitForGone("TutorialCinematic", GameDriver::LONG_WAIT));
    ASSERT_TRUE(WaitForTheHandOf(driver, Script::ABILITY_1)) << "the script starts with the cinematic's end";
}

TEST_F(TutorialBattleJourney, EachCardIsShownByAHandAndTheRedDragonEndsTheBattle) {
    GameDriver driver(Launch());
    ASSERT_NE(driver.WaitFor("TutorialCinematic/Panel1/Plate/Line", GameDriver::LONG_WAIT), nullptr);
    auto* scene = WaitForTheBattleScene(driver);
    ASSERT_NE(scene, nullptr);
    driver.PassTime(1);
    driver.ClickAt({640, 360});
    // The pause parts the two taps. Pressed close together, the second would be dropped as the
    // tail of a double tap and the cinematic would stay on its second picture.
    driver.PassTime(1);
    driver.ClickAt({640, 360});
    ASSERT_TRUE(driver.WaitForGone("TutorialCinematic", GameDriver::LONG_WAIT));

    // The first card: a hand glides from it to the commander, and only it takes a drag.
    ASSERT_TRUE(WaitForTheHandOf(driver, Script::ABILITY_1));
    // At each shape of the screen the hand starts on the card and ends on the commander's cell.
    for (const auto& shape : {glm::ivec2{1280, 720}, glm::ivec2{960, 720}}) {
        driver.SetScreen(shape);
        driver.WaitUntilIdle("the screen to be laid out again");
        NextPass(driver, *Hands(driver).front());  // The pass under way may have begun at the old shape.
        // front() relies on the wait above having found a hand; no tap has come between that could
        // send it away.
        const auto pass = NextPass(driver, *Hands(driver).front());
        ASSERT_TRUE(pass) << shape.x;
        const auto card = BoxOnScreen(driver, CardOf(driver, Script::ABILITY_1)->Owner());
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->Contains(pass->start)) << "the hand starts off its card at " << shape.x;
        // Looked up anew for each shape, since the cell's place on the screen moves with the
        // layout while its place on the board stays.
        const auto cell = CommanderCellBox(driver, *scene);
        EXPECT_TRUE(cell.Contains(pass->end))
            << "the hand ends off the commander at " << shape.x << ": " << pass->end.x << "," << pass->end.y
            << " cell " << cell.min.x << "," << cell.min.y << " " << cell.max.x << "," << cell.max.y;
    }
    driver.SetScreen({1280, 720});
    driver.PassTime(0.6);
    LookAtEveryWidth(driver, "tutorial-battle-first-card");
    driver.Press(engine::Key::Escape);
    driver.PassTime(0.5);
    // Comparing whole lists proves two things at once: the first card is live, and no other card
    // is.
    EXPECT_EQ(LiveCards(driver), std::vector<std::string>{std::string(Script::ABILITY_1)})
        << "Escape changes nothing";
    EXPECT_FALSE(Hands(driver).empty());
    // A tap anywhere sends the hand away; the card stays the only live one.
    driver.DoubleClickAt({640, 360});
    EXPECT_TRUE(driver.WaitUntil([&] { return Hands(driver).empty(); }, "the hand to go"));
    EXPECT_EQ(LiveCards(driver), std::vector<std::string>{std::string(Script::ABILITY_1)});
    // The hand is a guide and not a condition: with it gone, the card is still dragged onto the
    // commander's cell.
    PlayCard(driver, *scene, Script::ABILITY_1, CommanderCell(driver, *scene));

    // The countdown: a text top right, a hand over the commander's counter, and no card live until a tap.
    ASSERT_TRUE(driver.WaitUntil(
        [&] { return PopupSaying(driver, Script::COUNTDOWN_TEXT) && !Hands(driver).empty(); },
        "the countdown's text", GameDriver::BATTLE_WAIT));
    EXPECT_TRUE(LiveCards(driver).empty());
    // This hand refuses to be dismissed by itself, unlike the first card's. It goes when the text
    // is tapped.
    EXPECT_FALSE(Hands(driver).front()->CanDismiss());
    driver.WaitUntilIdle("the text to settle");
    // The hand points down at the commander's counter, and neither it nor the counter lies under the text.
    for (const auto& shape : {glm::ivec2{1280, 720}, glm::ivec2{960, 720}, glm::ivec2{2400, 1080}}) {
        driver.SetScreen(shape);
        driver.WaitUntilIdle("the screen to be laid out again");
        NextPass(driver, *Hands(driver).front());
        const auto pass = NextPass(driver, *Hands(driver).front());
        ASSERT_TRUE(pass) << shape.x;
        const auto counter = CommanderCounterBox(driver);
        EXPECT_TRUE(counter.Contains(pass->end)) << "the hand ends off the counter at " << shape.x;
        // Screen y grows upwards here, so a start higher than the end means that the hand moves
        // down.
        EXPECT_GT(pass->start.y, pass->end.y) << "the hand comes down onto the counter";
        const auto text = BoxOnScreen(driver, PopupSaying(driver, Script::COUNTDOWN_TEXT)->Owner());
        ASSERT_TRUE(text);
        // Both ends of the pass are tested against the text, since a hand clear of it at the
        // counter could still begin its way underneath it.
        EXPECT_FALSE(text->Overlaps(pass->endBox)) << "the text and the hand's end share room at " << shape.x;
        EXPECT_FALSE(text->Overlaps(pass->startBox))
            << "the text and the hand's start share room at " << shape.x;
        EXPECT_FALSE(text->Overlaps(counter)) << "the text covers the counter at " << shape.x;
        // With the next line this keeps the text between both sides of the screen: at 960 by 720
        // its box must lie within 0 and 960.
        EXPECT_LE(text->max.x, float(shape.x)) << "the text runs off the screen";
        EXPECT_GE(text->min.x, 0.f) << "the text runs off the screen";
    }
    driver.SetScreen({1280, 720});
    driver.WaitUntilIdle("the screen to be laid out again");
    LookAtEveryWidth(driver, "tutorial-battle-countdown");
    driver.Press(engine::Key::Escape);
    driver.PassTime(0.5);
    EXPECT_NE(PopupSaying(driver, Script::COUNTDOWN_TEXT), nullptr) << "Escape is no tap";
    EXPECT_FALSE(Hands(driver).empty()) << "the countdown's hand stays until the text is tapped";
    driver.ClickAt({640, 360});
    ASSERT_TRUE(driver.WaitUntil([&] { return PopupSaying(driver, Script::DEFEND_TEXT) != nullptr; },
                                 "the defence's text"));
    EXPECT_EQ(PopupSaying(driver, Script::COUNTDOWN_TEXT), nullptr) << "the same pop-up says the next thing";
    ASSERT_TRUE(WaitForTheHandOf(driver, Script::ABILITY_2));
    driver.PassTime(0.6);
    LookAtEveryWidth(driver, "tutorial-battle-defence");
    // Every press is a tap to the text and the hand, the second of a double tap too: both go at the first.
    driver.DoubleClickAt({640, 360});
    // Both have to be gone in the same look, so a text that left while its hand stayed would run
    // into the time limit.
    EXPECT_TRUE(
        driver.WaitUntil([&] { return !PopupSaying(driver, Script::DEFEND_TEXT) && Hands(driver).empty(); },
                         "the defence's text and hand to go"));
    EXPECT_EQ(LiveCards(driver), std::vector<std::string>{std::string(Script::ABILITY_2)});
    PlayCard(driver, *scene, Script::ABILITY_2, CommanderCell(driver, *scene));

    // The third card wipes the wave out: its hand glides from it to the middle of the screen, whatever its
    // shape.
    ASSERT_TRUE(WaitForTheHandOf(driver, Script::ABILITY_3));
    for (const auto& shape : {glm::ivec2{2400, 1080}, glm::ivec2{960, 720}}) {
        driver.SetScreen(shape);
        driver.WaitUntilIdle("the screen to be laid out again");
        NextPass(driver, *Hands(driver).front());
        const auto pass = NextPass(driver, *Hands(driver).front());
        ASSERT_TRUE(pass) << shape.x;
        const auto card = BoxOnScreen(driver, CardOf(driver, Script::ABILITY_3)->Owner());
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->Contains(pass->start)) << "the hand starts off its card at " << shape.x;
        // The target is half the shape, (1200, 540) at 2400 by 1080 and (480, 360) at 960 by 720,
        // with less than one unit of drift allowed.
        EXPECT_LT(glm::distance(pass->end, glm::vec2(shape) / 2.f), 1.f) << "at " << shape.x;
    }
    driver.SetScreen({1280, 720});
    driver.PassTime(0.6);
    LookAtEveryWidth(driver, "tutorial-battle-third-card");
    driver.Press(engine::Key::Escape);
    driver.PassTime(0.5);
    EXPECT_EQ(LiveCards(driver), std::vector<std::string>{std::string(Script::ABILITY_3)});
    // The hand pointed to the middle of the screen, yet the card is dropped on the commander's
    // cell like the two before it.
    PlayCard(driver, *scene, Script::ABILITY_3, CommanderCell(driver, *scene));

    // No victory window: the red dragon rises and breathes fire, the HUD fades, the step is reported.
    ASSERT_TRUE(WaitForTheRedDragonsBreath(driver));
    driver.PassTime(1);
    LookAtEveryWidth(driver, "tutorial-battle-dragon");
    ASSERT_TRUE(driver.WaitUntil(
        [] {
            // The start began at "None", so reading Battle here means that the finished step was
            // reported and taken into the record.
            return TutorialController::Instance()->GuidedTutorial().HighestGuidedTutorial() ==
                   GuidedTutorialType::Battle;
        },
        "the stand-in's record to read Battle", GameDriver::LONG_WAIT));
    auto* hud = driver.App().FindObjectOfType<BattleUICanvas>();
    ASSERT_TRUE(hud && hud->Fade());
    // The message prints the fade's path, its own flag, its alpha and the HUD's state, so a
    // failure tells which of them kept it from showing.
    EXPECT_TRUE(hud->Fade()->Owner().ActiveInHierarchy())
        << "the HUD has faded out: " << hud->Fade()->Owner().Path() << " self "
        << hud->Fade()->Owner().ActiveSelf() << " alpha " << hud->Fade()->GetColor().a << " hud "
        << hud->Owner().ActiveInHierarchy();
    EXPECT_NE(driver.WaitFor("TutorialCinematic/Panel3", GameDriver::LONG_WAIT), nullptr)
        << "the character step follows at once";
    driver.PassTime(1);  // The third picture fades in.
    LookAtEveryWidth(driver, "tutorial-cinematic-third");
    // The lists must match in length and order: a moment told twice would give seven entries
    // against these six, and two swapped ones would differ in place.
    EXPECT_EQ(SubSteps(), (std::vector<std::string>{"BattleStart", "Thornstrke", "TooltipShield1",
                                                    "TooltipShield2", "Shield", "Annihilation"}))
        << "each moment of the script is told once, in order";
}

}  // namespace
}  // namespace corvel::testing
