/*
 * Plays the tutorial town through the game's windows in two journeys. The first checks which
 * places take taps and where the hand points, then talks to Anton, accepts his quest and follows
 * the tutorial on to the next scene. The second launches the game twice on one scratch folder and
 * expects the same town both times. Both start from the same launch options and wait for the Town
 * screen before they touch the scene.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "journeys/RoadSteps.h"
#include "journeys/TutorialSteps.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/world/navigation/MainNavigation.h"
#include "screens/world/npcs/DialogueWindow.h"
#include "screens/world/npcs/NPCWindow.h"
#include "screens/world/scenes/MapScenes.h"
#include "screens/world/town/Town.h"
#include "screens/world/town/TownButton.h"
#include "support/Reading.h"
#include "ui/UIManager.h"
#include "ui/tutorial/TutorialPointer.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel::testing {
namespace {

using road::WaitForScreen;
using namespace tutorial;

/// A new player who has shaped the hero and is to meet Anton in the tutorial town.
GameDriver::Options Launch() {
    auto options = GameLaunch();
    options.standInStart = "tutorial-town";
    return options;
}

// The order of the parts is fixed: the greyed places and the hand are checked while the quest is
// still to be taken, and accepting it comes last because that ends the town step.
TEST(TutorialTownJourney, EveryPlaceButAntonIsGreyAHandShowsHimAndTakingHisQuestEndsTheTownStep) {
    GameDriver driver(Launch());
    auto* town = WaitForScreen<Town>(driver, "Town");
    ASSERT_NE(town, nullptr);
    auto* scene = dynamic_cast<TownScene*>(UIManager::Instance()->CurrentScene().get());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->TownID, "tutorial");
    ASSERT_NE(MainNavigation::Instance(), nullptr);
    EXPECT_FALSE(MainNavigation::Instance()->SlideOut()) << "the navigation bar slid away";

    // Anton comes out once the quests that name him are in.
    TownButton* anton = WaitForAnton(driver);
    // Buttons without data are skipped, since the messages read displayName from it. Anton is told
    // apart by pointer, so the loop has to come after WaitForAnton.
    for (auto* button : driver.App().FindObjectsOfType<TownButton>())
        if (button != anton && button->Data()) {
            EXPECT_FALSE(Enabled(*button)) << button->Data()->displayName << " takes taps";
            // Greyed as it is drawn, a place that a quest brings out only later too.
            const auto* icon =
                button->Icon() ? button->Icon()->Owner().GetComponent<engine::SpriteRenderer>() : nullptr;
            // The grey amount is read through the renderer's material, so a missing icon, renderer
            // or material ends the test here instead of in a null access on the next line.
            ASSERT_TRUE(icon && icon->GetMaterial());
            EXPECT_EQ(icon->GetMaterial()->GreyscaleAmount(), 1.f)
                << button->Data()->displayName << " is not grey";
        }
    ASSERT_NE(anton, nullptr) << "Anton is not in the town";
    EXPECT_TRUE(Enabled(*anton));
    auto* hand = driver.App().FindObjectOfType<TutorialPointer>();
    ASSERT_NE(hand, nullptr) << "no hand";
    // The pointer object can exist while its gauntlet is hidden, so finding it is not enough; its
    // passes are measured only once it shows.
    ASSERT_TRUE(driver.WaitUntil([&] { return hand->Gauntlet().ActiveInHierarchy(); }, "the hand to show"));
    // At each shape of the screen the hand comes down onto Anton's place.
    for (const auto& shape : {glm::ivec2{960, 720}, glm::ivec2{2400, 1080}}) {
        driver.SetScreen(shape);
        driver.WaitUntilIdle("the town to be laid out again");
        // This pass is dropped, as it may have been under way when the layout changed; the one
        // after it is measured.
        NextPass(driver, *hand);
        const auto pass = NextPass(driver, *hand);
        ASSERT_TRUE(pass) << shape.x;
        const auto place = BoxOnScreen(driver, anton->Owner());
        ASSERT_TRUE(place);
        EXPECT_TRUE(place->Contains(pass->end, 2)) << "the hand ends off Anton at " << shape.x;
        // Here y grows upwards, so a hand that comes down starts at the larger y: 400 to 300
        // passes, 300 to 400 fails.
        EXPECT_GT(pass->start.y, pass->end.y) << "the hand comes down onto Anton at " << shape.x;
    }
    driver.SetScreen({1280, 720});
    LookAtEveryWidth(driver, "tutorial-town");

    // A double tap on a greyed place opens nothing.
    for (auto* button : driver.App().FindObjectsOfType<TownButton>())
        if (button != anton && button->Data()) {
            // One greyed place stands for the rest, hence the break after the first button that
            // qualifies.
            driver.DoubleClickAt(driver.ScreenPointOf(button->Owner()));
            break;
        }
    // A window that did open could need a moment to appear, so time passes first; otherwise the
    // two checks for its absence could pass too early.
    driver.PassTime(1);
    EXPECT_EQ(driver.App().FindObjectOfType<NPCWindow>(), nullptr) << "a greyed place opened";
    EXPECT_EQ(driver.App().FindObjectOfType<DialogueWindow>(), nullptr);

    driver.ClickAt(driver.ScreenPointOf(anton->Owner()));
    auto* first = OpenDialogue(driver);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TitleOf(driver, "NPCWindow"), "Anton Quests");
    const std::string name = Corvel2::Instance().character().GetName();
    // The line is expected to hold the name escaped, so comparing it with the raw name would fail
    // for a name that Escape changes.
    EXPECT_EQ(TextOf(driver.Find("Dialogue/Row/Text/Frame/Line")),
              "Welcome, " + engine::RichText::Escape(name) + "! I'm Anton. I keep an eye on new faces.");
    Answer(driver, "Any advice?");
    Answer(driver, "Farewell.");
    WaitForDialogueToClose(driver);

    auto* npcWindow = driver.App().FindObjectOfType<NPCWindow>();
    ASSERT_NE(npcWindow, nullptr);
    // The tile is looked up by quest ID, and the check of QuestName below then ties that ID to the
    // title shown.
    const auto found = npcWindow->QuestTiles().find("wolves_in_the_woods");
    ASSERT_NE(found, npcWindow->QuestTiles().end()) << "Anton does not offer the tutorial's quest";
    auto* tile = found->second.Get();
    EXPECT_EQ(TextOf(tile->Owner().FindInSubtree("QuestName")), "Wolves in the Woods");
    driver.WaitUntilIdle("the window to settle");
    LookAtEveryWidth(driver, "tutorial-town-anton");
    driver.ClickAt(driver.ScreenPointOf(*tile->Owner().FindInSubtree("Accept")));
    // Accepting starts the quest, which ends the town step: the tutorial goes on to Hollowfen at once.
    EXPECT_TRUE(driver.WaitUntil(
        [] {
            return TutorialController::Instance()->GetData().highestGuidedTutorial ==
                   GuidedTutorialType::Town;
        },
        "the server's record of the town step", GameDriver::LONG_WAIT));
    // Looked up only after the wait above, when the end of the town step is on record, so the
    // quest must have started by now.
    const auto quest = QuestController::Current()->questStorage().ByID("wolves_in_the_woods");
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->Phase, QuestProgressionPhase::Started);
    EXPECT_NE(driver.WaitFor("PreInstanceSelect/Frame/Enter", GameDriver::LONG_WAIT), nullptr)
        << "the instance step opens the tutorial's instance";
    EXPECT_EQ(CurrentSceneName(), "Territory");
}

// Each turn of the loop destroys its driver before the next is built, so the second launch starts
// from what the first left in the shared folder.
TEST(TutorialTownJourney, APlayerWhoQuitsInTheTutorialTownComesBackToIt) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-tutorial-town-" + std::to_string(getpid()));
    // A failed assertion returns past the cleanup at the end, and a process ID can come round
    // again, so leftovers are cleared before the first launch.
    std::filesystem::remove_all(folder);
    for (int launch = 1; launch <= 2; ++launch) {
        auto options = Launch();
        options.scratch = folder;
        GameDriver driver(options);
        ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr) << "launch " << launch;
        auto* scene = dynamic_cast<TownScene*>(UIManager::Instance()->CurrentScene().get());
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->TownID, "tutorial") << "launch " << launch;
    }
    std::error_code ignored;
    // The overload with an error code does not throw on a failed removal, so cleaning up cannot
    // fail a journey that has passed.
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace corvel::testing
