#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/ui/controls/Toggle.h"
#include "journeys/formations/FormationJourney.h"
#include "support/StandInServer.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

using namespace formations;

GameDriver::Options Launch(const std::filesystem::path& folder) {
    auto options = GameLaunch();
    options.scratch = folder;
    return options;
}

TEST(FormationEditorJourney, ListsTheFormationsHeldFillsIronWedgeByItsRolesAndKeepsItAfterANewLogIn) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-formations-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    {
        GameDriver driver(Launch(folder));
        auto* editor = OpenTheEditor(driver);
        ASSERT_NE(editor, nullptr);

        // Every formation held, in the inventory's order; the first is chosen, full and unchanged.
        EXPECT_EQ(RowNames(*editor), (std::vector<std::string>{"Line of Three", "Iron Wedge",
                                                               "Circle of Thorns", "Hollowhelm's Oath"}));
        EXPECT_EQ(editor->SelectedRow(), RowOf(*editor, "Line of Three"));
        EXPECT_TRUE(RowOf(*editor, "Line of Three")->FavoriteShown()) << "its star is off";
        EXPECT_FALSE(RowOf(*editor, "Iron Wedge")->FavoriteShown());
        EXPECT_EQ(SaveLabel(driver), "3/3  Save Form");
        EXPECT_FALSE(SaveTakesPresses(driver));
        EXPECT_EQ(PlacedAllies(*editor), (std::vector<std::string>{"brannoc", "sefa", "ilvaine"}));
        EXPECT_EQ(TextOf(driver, "Formation/Frame/Details/Name"), "Line of Three");
        LookAtEveryShape(driver, "line-of-three");

        // Iron Wedge: four empty places, a role icon on each of the first three.
        Select(driver, *editor, "Iron Wedge");
        ASSERT_EQ(editor->Tiles().size(), 4u);
        EXPECT_EQ(SaveLabel(driver), "0/4  Save Form");
        EXPECT_FALSE(SaveTakesPresses(driver));
        const auto tiles = editor->Tiles();
        for (std::size_t slot = 0; slot < 4; ++slot) {
            auto& icon = tiles[slot]->Icon()->Owner();
            EXPECT_EQ(icon.FindInSubtree("Role")->ActiveInHierarchy(), slot < 3) << "place " << slot;
            EXPECT_TRUE(icon.FindInSubtree("Empty")->ActiveInHierarchy()) << "place " << slot;
            EXPECT_FALSE(tiles[slot]->Owner().FindInSubtree("Clear")->ActiveInHierarchy())
                << "place " << slot;
        }
        LookAtEveryShape(driver, "iron-wedge-empty");

        // The defender's place lists Brannoc alone; Escape closes the picker and leaves the editor.
        auto* picker = OpenThePicker(driver, *editor, 0);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->ShownAllies(), std::vector<std::string>{"brannoc"});
        LookAtEveryShape(driver, "picker-defense");
        driver.Press(engine::Key::Escape);
        ASSERT_TRUE(driver.WaitForGone("FormationAllySelect/Frame"));
        driver.WaitUntilIdle("the editor under the picker");
        EXPECT_NE(driver.Find("Formation/Frame"), nullptr) << "Escape closed the editor under the picker";
        EXPECT_EQ(SaveLabel(driver), "0/4  Save Form");

        Place(driver, *editor, 0, "brannoc");
        EXPECT_EQ(SaveLabel(driver), "1/4  Save Form");
        EXPECT_EQ(driver.Find("FormationAllySelect/Frame"), nullptr)
            << "the double click opened the picker again";
        EXPECT_TRUE(editor->Tiles()[0]->Owner().FindInSubtree("Clear")->ActiveInHierarchy());

        // The attackers' places list the two attackers; one placed is greyed for the next place. A double
        // click on the place opens one picker.
        const auto place = driver.ScreenPointOf(editor->Tiles()[1]->Icon()->Owner());
        driver.DoubleClickAt(place);
        driver.WaitFor("FormationAllySelect/Frame/List", GameDriver::LONG_WAIT);
        WaitUntilSettled(driver, "the picker");
        EXPECT_EQ(driver.App().FindObjectsOfType<FormationAllySelect>().size(), 1u);
        picker = driver.App().FindObjectOfType<FormationAllySelect>();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->ShownAllies(), (std::vector<std::string>{"ilvaine", "torvik"}));
        Pick(driver, "ilvaine");
        picker = OpenThePicker(driver, *editor, 2);
        ASSERT_NE(picker, nullptr);
        auto* taken = PickerCardOf(driver, "ilvaine")->GetComponent<FormationAllyIcon>();
        EXPECT_TRUE(taken->Greyscale()) << "a placed ally is not greyed";
        driver.ClickAt(driver.ScreenPointOf(taken->Owner()));
        driver.WaitUntilIdle("a press on a placed ally");
        EXPECT_NE(driver.Find("FormationAllySelect/Frame"), nullptr) << "a placed ally was picked again";
        LookAtEveryShape(driver, "picker-attack");
        Pick(driver, "torvik");
        // The free place takes anyone; the three placed are greyed.
        picker = OpenThePicker(driver, *editor, 3);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->ShownAllies().size(), 4u);
        Pick(driver, "sefa");
        EXPECT_EQ(SaveLabel(driver), "4/4  Save Form");
        ASSERT_TRUE(SaveTakesPresses(driver));
        LookAtEveryShape(driver, "iron-wedge-full");

        // A placed ally's info mark opens its details over the editor; Escape closes them alone.
        driver.ClickAt(driver.ScreenPointOf(*editor->Tiles()[0]->Owner().FindInSubtree("Info")));
        ASSERT_NE(driver.WaitFor("BattleAllyWindow/Frame", GameDriver::LONG_WAIT), nullptr);
        WaitUntilSettled(driver, "the ally's details");
        LookAtEveryShape(driver, "ally-details");
        driver.Press(engine::Key::Escape);
        ASSERT_TRUE(driver.WaitForGone("BattleAllyWindow/Frame"));
        driver.WaitUntilIdle("the editor again");
        ASSERT_NE(driver.Find("Formation/Frame"), nullptr);

        // Save: the sparkle, then the server's answer in the inventory; Save rests until the next change.
        driver.Click("Formation/Frame/Save");
        EXPECT_NE(driver.Find("Formation/Frame/SaveSparkle"), nullptr) << "no sparkle";
        WaitUntilSettled(driver, "the save");
        EXPECT_EQ(StoredAllies("iron_wedge"),
                  (std::vector<std::string>{"brannoc", "ilvaine", "torvik", "sefa"}));
        EXPECT_FALSE(SaveTakesPresses(driver));
        EXPECT_FALSE(editor->Dirty());

        // Clear empties every place; closing then asks nothing, as the formation cannot be saved so.
        driver.Click("Formation/Frame/Clear");
        driver.WaitUntilIdle("the cleared places");
        EXPECT_EQ(SaveLabel(driver), "0/4  Save Form");
        driver.Press(engine::Key::Escape);
        ASSERT_TRUE(driver.WaitForGone("Formation/Frame"));
        EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr);
        EXPECT_EQ(StoredAllies("iron_wedge"),
                  (std::vector<std::string>{"brannoc", "ilvaine", "torvik", "sefa"}));
    }
    {
        // A new log-in reads the saved places from the server.
        GameDriver driver(Launch(folder));
        auto* editor = OpenTheEditor(driver);
        ASSERT_NE(editor, nullptr);
        Select(driver, *editor, "Iron Wedge");
        EXPECT_EQ(PlacedAllies(*editor), (std::vector<std::string>{"brannoc", "ilvaine", "torvik", "sefa"}));
        EXPECT_EQ(SaveLabel(driver), "4/4  Save Form");
        LookAtEveryShape(driver, "iron-wedge-saved");
    }
    std::filesystem::remove_all(folder);
}

TEST(FormationEditorJourney, AsksBeforeUnsavedChangesAreLostAndSavesOnYes) {
    GameDriver driver(GameLaunch());
    auto* editor = OpenTheEditor(driver);
    ASSERT_NE(editor, nullptr);

    // Line of Three with Torvik in Sefa's place, then the close button: the prompt.
    const auto swapSefaForTorvik = [&](Formation& shown) {
        shown.Tiles()[1]->Owner().FindInSubtree("Clear");
        driver.ClickAt(driver.ScreenPointOf(*shown.Tiles()[1]->Owner().FindInSubtree("Clear")));
        driver.WaitUntilIdle("the cleared place");
        EXPECT_EQ(SaveLabel(driver), "2/3  Save Form");
        Place(driver, shown, 1, "torvik");
        EXPECT_EQ(SaveLabel(driver), "3/3  Save Form");
        EXPECT_TRUE(shown.Dirty());
    };
    swapSefaForTorvik(*editor);
    driver.Click("Formation/Frame/CloseButton");
    EXPECT_EQ(AwaitMessage(driver), "Unsaved formation changes!\nWould you like to save?");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Warning");
    LookAtEveryShape(driver, "unsaved");
    // Escape dismisses the box alone: the editor and its changes stay.
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("MessageBox/Frame"));
    driver.WaitUntilIdle("the editor under the box");
    ASSERT_NE(driver.Find("Formation/Frame"), nullptr);
    EXPECT_TRUE(editor->Dirty());

    // No: the editor closes and nothing is sent.
    driver.Press(engine::Key::Escape);
    EXPECT_EQ(AwaitMessage(driver), "Unsaved formation changes!\nWould you like to save?");
    PressInTheBox(driver, "Cancel");
    ASSERT_TRUE(driver.WaitForGone("Formation/Frame"));
    EXPECT_EQ(StoredAllies("line_of_three"), (std::vector<std::string>{"brannoc", "sefa", "ilvaine"}));

    // Again with Yes: saved and closed, and the loading screen goes away.
    editor = OpenTheEditor(driver);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(PlacedAllies(*editor), (std::vector<std::string>{"brannoc", "sefa", "ilvaine"}));
    swapSefaForTorvik(*editor);
    driver.Click("Formation/Frame/CloseButton");
    EXPECT_EQ(AwaitMessage(driver), "Unsaved formation changes!\nWould you like to save?");
    PressInTheBox(driver, "Okay");
    ASSERT_TRUE(driver.WaitForGone("Formation/Frame"));
    WaitUntilSettled(driver, "the save behind the closed editor");
    EXPECT_FALSE(LoadingScreen::IsShowing());
    EXPECT_EQ(StoredAllies("line_of_three"), (std::vector<std::string>{"brannoc", "torvik", "ilvaine"}));
    EXPECT_TRUE(StoredFavorite("line_of_three")) << "the save dropped the star";
    driver.Snapshot("saved-and-closed");
}

TEST(FormationEditorJourney, ARefusedSaveIsReportedEvenAfterTheEditorClosedAndARefusedStarGoesBack) {
    GameDriver driver(GameLaunch());
    auto* editor = OpenTheEditor(driver);
    ASSERT_NE(editor, nullptr);
    const std::vector<std::string> stored{"brannoc", "sefa", "ilvaine"};
    const auto swapSefaForTorvik = [&](Formation& shown) {
        driver.ClickAt(driver.ScreenPointOf(*shown.Tiles()[1]->Owner().FindInSubtree("Clear")));
        driver.WaitUntilIdle("the cleared place");
        Place(driver, shown, 1, "torvik");
        EXPECT_EQ(PlacedAllies(shown), (std::vector<std::string>{"brannoc", "torvik", "ilvaine"}));
    };

    // Yes on closing sends the save and closes at once; the refusal still reaches the player, and the
    // loading screen goes.
    swapSefaForTorvik(*editor);
    driver.Server()->InjectFault("for_sv: error 4, once");
    driver.Click("Formation/Frame/CloseButton");
    EXPECT_EQ(AwaitMessage(driver), "Unsaved formation changes!\nWould you like to save?");
    PressInTheBox(driver, "Okay");
    ASSERT_TRUE(driver.WaitForGone("Formation/Frame"));
    const auto refusal = AwaitMessage(driver);
    EXPECT_EQ(refusal.rfind("Error saving formation: ", 0), 0u) << refusal;
    EXPECT_FALSE(LoadingScreen::IsShowing());
    LookAtEveryShape(driver, "refused-after-close");
    PressInTheBox(driver, "Okay");
    EXPECT_EQ(StoredAllies("line_of_three"), stored);

    // A refused star goes back, and the editor shows again what the server holds.
    editor = OpenTheEditor(driver);
    ASSERT_NE(editor, nullptr);
    swapSefaForTorvik(*editor);
    driver.Server()->InjectFault("for_sv: error 4, once");
    driver.ClickAt(driver.ScreenPointOf(*RowOf(*editor, "Line of Three")->Owner().FindInSubtree("Favorite")));
    EXPECT_EQ(AwaitMessage(driver).rfind("Error saving formation: ", 0), 0u);
    PressInTheBox(driver, "Okay");
    EXPECT_TRUE(RowOf(*editor, "Line of Three")->FavoriteShown()) << "the refused star stayed off";
    EXPECT_TRUE(StoredFavorite("line_of_three"));
    EXPECT_EQ(PlacedAllies(*editor), stored);
    EXPECT_FALSE(editor->Dirty());
}

}  // namespace
}  // namespace corvel::testing
