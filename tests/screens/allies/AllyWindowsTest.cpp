/*
 * Checks the ally roster and profile screens: first the layout sums and filter of AllySelectWindow
 * alone, then whole windows, then single icons and tiles built from prefabs. The window tests
 * share one route: the fixture brings up the UI root and a small rule set, Hold sets the
 * inventory, OpenProfile shows the window, and the path helpers read what its nodes display.
 * Content and inventory have to be set before a window opens, since the checks read it straight
 * after. Loops over cases close the profile each time, so that the next case opens a new one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "client/root/Corvel2.h"
#include "data/codex/Codex.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/world/DeepLinkInstructionData.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/allies/AllyIcon.h"
#include "screens/allies/AllyProfilePanels.h"
#include "screens/allies/AllyProfileWindow.h"
#include "screens/allies/AllySelectWindow.h"
#include "screens/world/links/DeepLinkFactory.h"
#include "screens/world/start/LocalLoginScene.h"
#include "ui/PackageSupport.h"
#include "ui/UIManager.h"
#include "ui/assets/IUIAsset.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBox.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

TEST(AllyRosterLayout, EachSectionAddsARowHeightForEveryRowButTheFirstAndTheContentAddsBothPaddings) {
    // The figures fit four tiles to a row, with the first row adding nothing: five owned allies
    // make two rows and add 260, nine unowned make three and add 2 x 300 = 600. An empty section
    // counts as minus one row, so zero owned gives -260, not 0. The content height is both
    // sections plus 130, as in 260 + 600 + 130 = 990.
    const struct {
        std::size_t owned, unowned;
        int ownedAdded, unownedAdded, height;
    } cases[] = {{0, 0, -260, -300, -430}, {4, 8, 0, 300, 430}, {5, 9, 260, 600, 990}, {1, 0, 0, -300, -170}};
    for (const auto& [owned, unowned, ownedAdded, unownedAdded, height] : cases) {
        const int a = AllySelectWindow::SectionHeight(owned, AllySelectWindow::OWNED_ROW_HEIGHT);
        const int b = AllySelectWindow::SectionHeight(unowned, AllySelectWindow::UNOWNED_ROW_HEIGHT);
        EXPECT_EQ(a, ownedAdded) << owned << " owned";
        EXPECT_EQ(b, unownedAdded) << unowned << " unowned";
        EXPECT_EQ(AllySelectWindow::ContentHeight(a, b), height) << owned << " and " << unowned;
    }
}

TEST(AllyRosterFilter, NoneLetsEveryAllyThroughAndASetValueOnlyThoseWithExactlyIt) {
    const auto ally = [](FighterRace race, FighterClass fighterClass) {
        AllyContentData content;
        content.race = race;
        content.fighterClass = fighterClass;
        return content;
    };
    const auto elfWizard = ally(FighterRace::Elf, FighterClass::Wizard);
    const auto elfRanger = ally(FighterRace::Elf, FighterClass::Ranger);
    // None means "no condition" in a filter but is an ordinary value in the content, so this ally
    // passes the empty filter and fails one that asks for Elf or Dwarf.
    const auto nobody = ally(FighterRace::None, FighterClass::None);
    const struct {
        FighterRace race;
        FighterClass fighterClass;
        bool wizard, ranger, none;
        const char* shown;
    } cases[] = {{FighterRace::None, FighterClass::None, true, true, true, "None"},
                 {FighterRace::Elf, FighterClass::None, true, true, false, "Elf"},
                 {FighterRace::Elf, FighterClass::Wizard, true, false, false, "[Elf, Wizard]"},
                 {FighterRace::Dwarf, FighterClass::None, false, false, false, "Dwarf"}};
    for (const auto& [race, fighterClass, wizard, ranger, none, shown] : cases) {
        AllySelectWindow::AllyFilter filter;
        filter.raceFilter = race;
        filter.classFilter = fighterClass;
        // Role and source are set to None so that race and class alone decide the match.
        filter.roleFilter = FighterRole::None;
        filter.sourceFilter = FighterSource::None;
        EXPECT_EQ(filter.AllyMatchesFilter(elfWizard), wizard) << shown;
        EXPECT_EQ(filter.AllyMatchesFilter(elfRanger), ranger) << shown;
        EXPECT_EQ(filter.AllyMatchesFilter(nobody), none) << shown;
        // Conditions that are None are left out of the text: a single one stands bare, two are
        // bracketed with race before class, and an empty filter reads "None". ToString joins its
        // prefix without a separator, as in "AllyFilterElf".
        EXPECT_EQ(filter.GetFilterString(), shown);
        EXPECT_EQ(filter.ToString(), std::string("AllyFilter") + shown);
    }
}

/// One held ally, Kell the knight, over the package's windows. Shard rank 2 takes 20 shards and 300 gold;
/// training rank 1 a knight's seal, two lesser sigils, no greater sigil and 500 gold, rank 2 more of each.
class AllyWindows : public PackageTest {
protected:
    // The UI root is loaded before UIManager is initialised, and the scene is waited for, so that
    // tests open their windows over a settled scene.
    AllyWindows() {
        Load(R"(<Scene><Node name="UI" use="Prefab/UI/Root"/></Scene>)");
        UIManager::Initialize();
        LocalLoginScene::Show("", "");
        WaitForScene();
        // A cost at index n belongs to rank n + 1, so an ally at shard rank 1 is asked the second
        // entry. For levels the tests expect the multiple times the next level raised to the
        // exponent: from level 1 that is 50 x 2^2 = 200 experience and 20 x 2^1.5 = 56.57 gold,
        // shown as 56.
        Codex::RuleBook().Load(R"({
            "shard_rank": {"__serializedType": "ShardRankContentData", "ruleID": "shard_rank", "maxRank": 2,
                           "ranks": [{"cost": {"shardCost": 10, "goldCost": 100}},
                                     {"cost": {"shardCost": 20, "goldCost": 300}}]},
            "train_rank": {"__serializedType": "TrainingRankContentData", "ruleID": "train_rank", "maxRank": 2,
                           "ranks": [{"cost": {"classSealCost": 1, "lesserSealCost": 2, "greaterSealCost": 0,
                                               "goldCost": 500}},
                                     {"cost": {"classSealCost": 2, "lesserSealCost": 4, "greaterSealCost": 1,
                                               "goldCost": 1500}}]},
            "ally_level": {"__serializedType": "AllyLevelContentData", "ruleID": "ally_level", "maxLevel": 3,
                           "minLevel": 1, "xpPerLevelExponent": 2.0, "xpPerLevelMultiple": 50,
                           "goldPerLevelExponent": 1.5, "goldPerLevelMultiple": 20}})");
        Codex::SealBook().Load(R"({
            "knight": {"itemType": "Seal", "itemID": "knight", "displayName": "Knight's Seal", "assetID": "knight"},
            "lesser_sigil": {"itemType": "Seal", "itemID": "lesser_sigil", "displayName": "Lesser Sigil",
                             "assetID": "lesser_sigil"},
            "greater_sigil": {"itemType": "Seal", "itemID": "greater_sigil", "displayName": "Greater Sigil",
                              "assetID": "greater_sigil"}})");
        Codex::ShardBook().Load(
            R"({"kell": {"itemType": "Shard", "itemID": "kell", "displayName": "Kell Shard",
                                             "assetID": "kell"}})");
        // Training records are indexed by the rank itself, unlike the costs above: entry 1 is the
        // one read when rank 1 is for sale. Three entries therefore cover ranks 0 to 2, which is
        // maxRank.
        SetTraining(R"([{"lesserSealID": "lesser_sigil", "greaterSealID": "greater_sigil"},
                        {"lesserSealID": "lesser_sigil", "greaterSealID": "greater_sigil",
                         "progressionEffects": [{"__serializedType": "APE_Stat", "statType": "Health",
                                                 "value": 0.1}]},
                        {"lesserSealID": "lesser_sigil", "greaterSealID": "greater_sigil"}])");
    }

    /// Kell's content with these training records.
    void SetTraining(std::string_view records) {
        // The text goes through fmt::format, so literal braces are doubled and the single {} takes
        // the records. The records are an argument, so their own braces stay single.
        Codex::AllyBook().Load(fmt::format(R"({{"kell": {{"itemType": "Ally", "itemID": "kell",
            "displayName": "Kell", "assetID": "kell", "fighterClass": "Knight", "race": "Human",
            "battleAssetID": "kell", "startingShardRank": 1,
            "shardRankProgression": [[], [{{"__serializedType": "APE_Stat", "statType": "Health", "value": 0.1}}]],
            "trainingRankProgression": {}}}}})",
                                           records));
    }

    /// Kell at those ranks and level, and the seals, shards and gold given.
    std::shared_ptr<AllyItem> Hold(std::int32_t shardRank, std::int32_t trainingRank,
                                   std::vector<std::pair<std::string, std::int64_t>> seals,
                                   std::int64_t shards = 0, std::int32_t level = 1,
                                   std::int32_t experience = 0) {
        // SetAllItems gets this list as the complete holding, so a case has to pass in everything
        // it relies on.
        std::vector<std::shared_ptr<ItemStateData>> held;
        auto ally = std::make_shared<AllyStateData>();
        ally->itemRef = ItemContentRef(ItemType::Ally, "kell");
        ally->allyID = "kell";
        ally->quantity = 1;
        ally->shardRank = shardRank;
        ally->trainingRank = trainingRank;
        ally->level = level;
        ally->experience = experience;
        held.push_back(ally);
        const auto add = [&held](ItemType type, const std::string& id, std::int64_t quantity) {
            auto state = std::make_shared<ItemStateData>();
            state->itemRef = ItemContentRef(type, id);
            state->quantity = quantity;
            held.push_back(state);
        };
        for (const auto& [id, quantity] : seals) add(ItemType::Seal, id, quantity);
        // Zero shards means no shard stack at all, not a stack of quantity zero. Seals have no
        // such condition: a pair with quantity 0 would still be added.
        if (shards > 0) add(ItemType::Shard, "kell", shards);
        auto& inventory = Corvel2::Instance().inventory();
        inventory.SetAllItems(Inventory::CreateItemList(held));
        return inventory.GetItem<AllyItem>("kell");
    }

    /// Opens Kell's profile; its panels are filled from what the inventory holds.
    engine::Node& OpenProfile() {
        // The asset is kept because CloseProfile closes through it and watches its state. Only one
        // is tracked, so close a profile before opening the next.
        profile = AllyProfileWindowAsset::CreateAndShowInScene(Codex::AllyBook().Lookup("kell"));
        auto* window = OpenedWindow<AllyProfileWindow>();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    void CloseProfile() {
        profile->Close();
        // Closing takes some frames, so they are run until the asset reports Disposed. The limit
        // of 300 turns keeps a window that never goes from hanging the run.
        for (int i = 0; i < 300 && profile->CurrentState() != UIAssetState::Disposed; ++i) Frames();
    }

    std::shared_ptr<AllyProfileWindowAsset> profile;

    /// The node at the path under the first node in the window named by its first part.
    static engine::Node& At(engine::Node& root, std::string_view path) {
        // Only the first part is searched for at any depth; Find resolves the rest from there.
        // "TrainingTab/Seals/Class" finds TrainingTab anywhere in the window, then Seals/Class
        // below it. Without a slash, substr takes the whole path and the first node is the answer.
        const auto slash = path.find('/');
        auto* first = root.FindInSubtree(path.substr(0, slash));
        auto* found = first && slash != std::string_view::npos ? first->Find(path.substr(slash + 1)) : first;
        // Throwing ends the test with the path in its message, where using a null node would bring
        // down the whole run.
        if (!found) throw std::runtime_error("no " + std::string(path));
        return *found;
    }
    static std::string TextAt(engine::Node& root, std::string_view path) {
        return At(root, path).GetComponent<engine::Text>()->GetText();
    }
    // The path has to reach the node that carries the spawner. In LevelTab/LevelButton/Button that
    // is the last part, while its parent is the node that gets shown or hidden.
    static StandardCorvelButtonSpawnerBehaviour& ButtonAt(engine::Node& root, std::string_view path) {
        return *At(root, path).GetComponent<StandardCorvelButtonSpawnerBehaviour>();
    }
};

// A seal that the record names must be held even when its cost is 0, so having no greater sigil
// blocks rank 1 although the rank takes none. Otherwise the quantity counts: 1 lesser sigil
// against a cost of 2 blocks as well.
TEST_F(AllyWindows, EverySealShownMustBeHeldForTheTrainingRankWhileAnEmptySealIdNeitherShowsNorBlocks) {
    const struct {
        const char* why;
        std::vector<std::pair<std::string, std::int64_t>> seals;
        // Null keeps the records already loaded. SetTraining is not undone between cases, so the
        // case with records of its own comes last. Its empty first entry stands for rank 0, which
        // puts the empty lesserSealID at index 1, the entry read for rank 1.
        const char* records;
        bool lesserShown, pressable;
    } cases[] = {
        // First, while no greater sigil has ever been held: the player holds none, not even none of them.
        {"a greater sigil that the rank takes none of, not held",
         {{"knight", 1}, {"lesser_sigil", 2}},
         nullptr,
         true,
         false},
        {"every seal held", {{"knight", 1}, {"lesser_sigil", 2}, {"greater_sigil", 1}}, nullptr, true, true},
        {"one lesser sigil short",
         {{"knight", 1}, {"lesser_sigil", 1}, {"greater_sigil", 1}},
         nullptr,
         true,
         false},
        {"a rank that names no lesser seal",
         {{"knight", 1}, {"greater_sigil", 1}},
         R"([{}, {"lesserSealID": "", "greaterSealID": "greater_sigil", "progressionEffects": []}])",
         false,
         true},
    };
    for (const auto& [why, seals, records, lesserShown, pressable] : cases) {
        SCOPED_TRACE(why);
        if (records) SetTraining(records);
        const auto ally = Hold(1, 0, seals);
        auto& window = OpenProfile();
        // The training panel may sit on a tab that is not showing, hence the search through
        // inactive nodes.
        auto* panel =
            window.GetComponentInChildren<ProfileTrainingRankContent>(engine::Search::IncludeInactive);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(TextAt(window, "TrainingTab/Current"), "Current Rank : 0");
        EXPECT_EQ(TextAt(window, "TrainingTab/Next"), "Training Rank : 1");
        EXPECT_EQ(ButtonAt(window, "TrainingTab/Purchase/Button").Text(), "   500");
        EXPECT_TRUE(At(window, "TrainingTab/Seals/Class").ActiveSelf());
        EXPECT_EQ(At(window, "TrainingTab/Seals/Lesser").ActiveSelf(), lesserShown);
        EXPECT_EQ(panel->OwnsRequiredSeals(), pressable);
        EXPECT_EQ(ButtonAt(window, "TrainingTab/Purchase/Button").Interactable(), pressable);
        // The label reads held over cost, and rank 1 costs 0 greater sigils. The held part is
        // worked out from the last seal listed, so a case that holds the greater sigil must list
        // it last: the first case ends in lesser_sigil and expects "0/0", the second "1/0".
        EXPECT_EQ(TextAt(window, "TrainingTab/Seals/Greater/Quantity/Label"),
                  std::string(seals.back().first == "greater_sigil" ? "1" : "0") + "/0");
        CloseProfile();
    }
}

TEST_F(AllyWindows, ATrainingRankWhoseRecordTheAllyLacksShowsNoSealsAndCannotBeBought) {
    // Two records: rank 1's is there, rank 2's is not, though the rule sells rank 2.
    SetTraining(R"([{"lesserSealID": "lesser_sigil", "greaterSealID": "greater_sigil"},
                    {"lesserSealID": "lesser_sigil", "greaterSealID": "greater_sigil"}])");
    // Nine of each seal is more than rank 2 costs, so a shortage cannot be what disables the
    // button.
    Hold(1, 1, {{"knight", 9}, {"lesser_sigil", 9}, {"greater_sigil", 9}});
    auto& window = OpenProfile();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(TextAt(window, "TrainingTab/Current"), "Current Rank : 1");
    for (const char* seal : {"Class", "Lesser", "Greater"})
        EXPECT_FALSE(At(window, std::string("TrainingTab/Seals/") + seal).ActiveSelf()) << seal;
    EXPECT_FALSE(ButtonAt(window, "TrainingTab/Purchase/Button").Interactable());
    // The price falls to 0 although the rule lists 1500 gold for rank 2: without the record, the
    // rule's cost is not shown.
    EXPECT_EQ(ButtonAt(window, "TrainingTab/Purchase/Button").Text(), "   0");
}

// The fill is held over cost, capped at 1: 5 of 20 gives 0.25, while 25 of 20 gives 1 and the text
// keeps the real count. The last rank has no next cost, so the text reads "5/0" and the bar is
// full. The button goes by the rank here: it stays pressable with no shards held.
TEST_F(AllyWindows, TheShardBarFillsWithTheShardsHeldAndIsFullPastThemAndAtTheLastRank) {
    const struct {
        std::int32_t rank;
        std::int64_t held;
        float fill;
        const char *count, *price;
        bool pressable;
    } cases[] = {{1, 0, 0.0f, "0/20", "   300", true},
                 {1, 5, 0.25f, "5/20", "   300", true},
                 {1, 25, 1.0f, "25/20", "   300", true},
                 {2, 5, 1.0f, "5/0", "   0", false}};
    for (const auto& [rank, held, fill, count, price, pressable] : cases) {
        SCOPED_TRACE(count);
        Hold(rank, 0, {}, held);
        auto& window = OpenProfile();
        EXPECT_EQ(TextAt(window, "ShardsTab/Current"), fmt::format("Current Shard Rank : {}", rank));
        EXPECT_EQ(TextAt(window, "ShardsTab/Count"), count);
        EXPECT_FLOAT_EQ(At(window, "ShardsTab/Fill").GetComponent<engine::Image>()->FillAmount(), fill);
        EXPECT_EQ(ButtonAt(window, "ShardsTab/Purchase/Button").Text(), price);
        EXPECT_EQ(ButtonAt(window, "ShardsTab/Purchase/Button").Interactable(), pressable);
        CloseProfile();
    }
}

TEST_F(AllyWindows, TheLevelButtonAsksTheGoldOnceTheExperienceIsThereAndGoesAtTheTopLevel) {
    const struct {
        std::int32_t level, experience;
        const char *shown, *label;
        bool gold, button;
    } cases[] = {{1, 50, "50/200", "Distribute", false, true},
                 {1, 200, "200/200", "56", true, true},
                 {3, 0, "0/0", "0", true, false}};
    for (const auto& [level, experience, shown, label, gold, button] : cases) {
        SCOPED_TRACE(shown);
        const auto ally = Hold(1, 0, {}, 0, level, experience);
        auto& window = OpenProfile();
        EXPECT_EQ(TextAt(window, "LevelTab/Level/Value"), std::to_string(level));
        EXPECT_EQ(TextAt(window, "LevelTab/Experience/Text"), shown);
        // The expected fill comes from ExperienceFill, so this ties the bar to that function and
        // does not test the function's own result.
        EXPECT_FLOAT_EQ(At(window, "LevelTab/Experience/Fill").GetComponent<engine::Image>()->FillAmount(),
                        ExperienceFill(*ally));
        EXPECT_EQ(ButtonAt(window, "LevelTab/LevelButton/Button").Text(), label);
        // ActiveSelf reads a node's own flag. At the top level Gold is still switched on while its
        // parent LevelButton is off, which is why the third case expects true here and false
        // below.
        EXPECT_EQ(At(window, "LevelTab/LevelButton/Gold").ActiveSelf(), gold);
        EXPECT_EQ(At(window, "LevelTab/LevelButton").ActiveSelf(), button);
        CloseProfile();
    }
}

TEST_F(AllyWindows, ASummonAnsweredWithoutAnAllyLetsTheLoadingScreenGoAndShowsNoBox) {
    Hold(1, 0, {});
    const auto asset = AllySelectWindowAsset::CreateAndShowInScene();
    auto* window = OpenedWindow<AllySelectWindow>();
    ASSERT_NE(window, nullptr);
    auto* roster = window->GetComponent<AllySelectWindow>();
    EXPECT_EQ(roster->OwnedTiles().size(), 1u);
    // The loading screen is held in the asset's name, and IsHeldBy asks about that same asset. An
    // answer without an ally must still release it, or the screen would stay up over the roster.
    LoadingScreen::Show(asset);
    roster->OnUnlockAlly(nullptr);
    Frames(30);
    EXPECT_FALSE(LoadingScreen::IsHeldBy(asset));
    // This check has to come before the error call below, which puts up a box that the search
    // would find.
    EXPECT_EQ(app.FindObjectOfType<MessageBox>(), nullptr) << "a box without a name to give";
    EXPECT_EQ(roster->OwnedTiles().size(), 1u);

    LoadingScreen::Show(asset);
    roster->OnUnlockAllyError(4, std::string("No such ally."));
    Frames(60);
    EXPECT_FALSE(LoadingScreen::IsHeldBy(asset));
    ASSERT_NE(app.FindObjectOfType<MessageBox>(), nullptr);
    // Whatever the error call added to problems is expected, so the list is emptied before the
    // test ends.
    problems.clear();
}

TEST_F(AllyWindows, ThePageLinkToTheAlliesOpensTheRosterThatTheNavBarOpens) {
    Hold(1, 0, {});
    GoToPageDeepLinkInstructionData link;
    link.pageID = std::string(GoToPageDeepLinkHandler::ALLY_SELECT_PAGE);
    GoToPageDeepLinkHandler().Execute(link);
    auto* window = OpenedWindow<AllySelectWindow>();
    ASSERT_NE(window, nullptr);
    // One tile for the one ally held shows that the roster was filled, not merely that a window of
    // this type opened.
    EXPECT_EQ(window->GetComponent<AllySelectWindow>()->OwnedTiles().size(), 1u);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

/// The ally templates on a canvas of their own.
class AllyTiles : public PackageTest {};

TEST_F(AllyTiles, AGreyedIconGreysItsOwnPortraitAloneAndAnIconWithoutAnAllyShowsNone) {
    auto& host = Load(R"(<Scene><Node name="Host" anchor="stretch"><Canvas/>
        <Node name="First" use="Prefab/UI/AllyIcon"/><Node name="Second" use="Prefab/UI/AllyIcon"/>
        <Node name="Tile" use="Prefab/UI/UnknownAllyTile"/></Node></Scene>)");
    Frames();
    auto* first = host.Find("First")->GetComponent<AllyIcon>();
    auto* second = host.Find("Second")->GetComponent<AllyIcon>();
    // Both icons come from one prefab. If the grey amount were written to a material they share,
    // Second would read 1 too.
    first->GreyscalePortait(true);
    const auto grey = [&host](std::string_view icon) {
        const auto* material =
            host.Find(std::string(icon) + "/Well/Portrait")->GetComponent<engine::Image>()->GetMaterial();
        return material ? material->GreyscaleAmount() : 0.0f;
    };
    EXPECT_EQ(grey("First"), 1.0f);
    EXPECT_EQ(grey("Second"), 0.0f);
    // Null is a valid argument: it hides the portrait and leaves the labels at a power of 0 and an
    // empty name.
    second->SetAllyAsset(nullptr);
    EXPECT_FALSE(host.Find("Second/Well/Portrait")->ActiveSelf());
    EXPECT_EQ(host.Find("Second/PowerLevel")->GetComponent<engine::Text>()->GetText(), "PL: 0");
    EXPECT_EQ(host.Find("Second/Name")->GetComponent<engine::Text>()->GetText(), "");
    int pressed = 0;
    second->OnClick.Add([&pressed] { ++pressed; });
    second->Disable();
    Click(*host.Find("Second"));
    EXPECT_EQ(pressed, 0) << "a disabled icon answered a press";
    EXPECT_EQ(grey("Second"), 1.0f);

    // Shards: short of the price a count and a bar; complete, the summon button, pressed once a press.
    auto* tile = host.Find("Tile")->GetComponent<UnknownAllyTile>();
    tile->SetShardProgress(9, 10);
    EXPECT_EQ(host.Find("Tile/Progress/Count")->GetComponent<engine::Text>()->GetText(), "9/10");
    EXPECT_FLOAT_EQ(host.Find("Tile/Progress/Fill")->GetComponent<engine::Image>()->FillAmount(), 0.9f);
    EXPECT_FALSE(host.Find("Tile/Summon")->ActiveSelf());
    int summoned = 0;
    tile->OnSummon = [&summoned](const auto&) { ++summoned; };
    // Filling the tile twice, at 10/10 and then past the price at 12/10, would make one press
    // count as two if each call hooked up the button again.
    tile->SetShardProgress(10, 10);
    tile->SetShardProgress(12, 10);
    EXPECT_FALSE(host.Find("Tile/Progress")->ActiveSelf());
    ASSERT_TRUE(host.Find("Tile/Summon")->ActiveSelf());
    Frames(3);
    Click(*host.Find("Tile/Summon/Button"));
    EXPECT_EQ(summoned, 1) << "filled twice, the tile summons once a press";
}

}  // namespace
}  // namespace corvel::testing
