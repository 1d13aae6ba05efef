/*
 * Opens the profile, the stat point window and the item set selector in a scene and compares their
 * texts and buttons with state the test has put in place. That state sits in shared holders
 * reached through static calls (the character, the inventory, the Codex, the guild cache), so a
 * test fills them first and then opens a window or raises the change that makes it read them
 * again. The network accepts requests and finishes none, which is why item sets are handed to the
 * windows directly. Names with tags and "{0}" in them check that such text is shown as typed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/root/Corvel2.h"
#include "client/server/WebTransport.h"
#include "data/PlayerState.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "data/formulas/StatPoint.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/items/ItemContentRecords.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/text/Text.h"
#include "screens/character/equipment/ItemSetSelector.h"
#include "screens/character/equipment/ProfileEquipmentContent.h"
#include "screens/character/profile/PlayerProfileWindow.h"
#include "screens/character/profile/StatPointDistributor.h"
#include "screens/world/start/LocalLoginScene.h"
#include "social/guild/GuildCache.h"
#include "ui/PackageSupport.h"
#include "ui/UIManager.h"
#include "ui/messages/MessageBox.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel::testing {
namespace {

/// A network on which nothing is ever answered: what the window asks for stays on its way.
class Unanswered final : public WebTransport {
    class Waiting final : public WebRequest {
        // Stays false for good, so code that polls the request sees it as pending and gets neither
        // an answer nor a failure.
        bool IsDone() const override { return false; }
        std::string_view Text() const override { return {}; }
        std::string Error() const override { return {}; }
        void Dispose() override {}
    };

public:
    std::shared_ptr<WebRequest> Get(std::string, std::chrono::milliseconds) override {
        return std::make_shared<Waiting>();
    }
    std::shared_ptr<WebRequest> Post(std::string, std::vector<std::uint8_t>, Headers) override {
        return std::make_shared<Waiting>();
    }
};

/// The hero's windows over a scene, for a level 3 hero called "Ash" with 120 health and 40 luck, on a
/// network that never answers.
class HeroWindows : public PackageTest {
protected:
    // The transport goes in before the scene loads, so a request made while the scene or a window
    // starts already meets it. The UI root is in the scene before UIManager is initialised, and
    // the hero is set once WaitForScene() has returned.
    HeroWindows() {
        WebTransport::Install(app, std::make_shared<Unanswered>());
        Load(R"(<Scene><Node name="UI" use="Prefab/UI/Root"/></Scene>)");
        UIManager::Initialize();
        LocalLoginScene::Show("", "");
        WaitForScene();
        CharacterData hero;
        hero.id = "hero";
        hero.name = "Ash";
        hero.level = 3;
        // Only two stats are given. PhysicalAttack is left out of the map, and the stat point test
        // relies on that to see it read as 0.
        hero.stats = StatMap{{StatType::Health, 120}, {StatType::Luck, 40}};
        Corvel2::Instance().character().SetData(hero);
    }

    // Sets the number of stat points held instead of adding to it: a test that holds two prices
    // and then calls this with 0 is left with none. Zero and negative amounts are passed on as
    // they are. The Codex record and the item reference must share the id "sp", since the
    // reference names its content by type and id.
    void HoldStatPoints(std::int64_t points) {
        auto content = std::make_shared<CurrencyContentData>();
        content->itemID = "sp";
        Codex::CurrencyBook().SetContent({{"sp", content}});
        ItemStateData state;
        state.itemRef = ItemContentRef(ItemType::Currency, "sp");
        state.quantity = points;
        PlayerState::Current().inventory.UpdateOrAddItem(MakeItem<CurrencyItem>(state));
    }

    /// The node at the path inside the open window: its first name anywhere, the rest below that.
    engine::Node& At(std::string_view path) {
        // The stat point window wins if both windows are open, because its lookup comes second and
        // overwrites the profile's node.
        engine::Node* window = nullptr;
        if (auto* profile = app.FindObjectOfType<PlayerProfileWindow>()) window = &profile->Owner();
        if (auto* points = app.FindObjectOfType<StatPointDistributor>()) window = &points->Owner();
        // For "Health/Less" the part before the slash is searched at any depth and "Less" is then
        // looked up from that node. Without a slash, substr(0, npos) takes the whole path and the
        // second lookup is skipped.
        const auto slash = path.find('/');
        auto* node = window ? window->FindInSubtree(path.substr(0, slash)) : nullptr;
        if (node && slash != std::string_view::npos) node = node->Find(path.substr(slash + 1));
        // Throws instead of returning null, so a mistyped path fails the test with the path in the
        // message; GoogleTest reports the exception as a failure.
        if (!node) throw std::runtime_error("no node " + std::string(path));
        return *node;
    }
    // Returns the label's text with its mark-up still in it, for example "HEALTH:
    // <color=green>+2</color>". A test that wants what a reader sees parses the result with
    // RichText first.
    std::string TextAt(std::string_view path) {
        return At(path).GetComponentInChildren<engine::Text>()->GetText();
    }
    bool Pressable(std::string_view path) {
        return At(path).GetComponent<StandardCorvelButtonSpawnerBehaviour>()->Interactable();
    }

    /// Gives the player one piece of equipment, under a content record of that name.
    static void HoldEquipment(const std::string& id, const std::string& name) {
        auto record = std::make_shared<EquipmentContentData>();
        record->itemType = ItemType::Equipment;
        record->itemID = id;
        record->displayName = name;
        record->equipmentSlotType = EquipmentSlotType::Head;
        Codex::EquipmentBook().SetContent({{id, record}});
        EquipmentStateData state;
        state.quantity = 1;
        // Taking the reference from the record keeps the held item and its Codex entry in
        // agreement on type and id.
        state.itemRef = record->GetItemRef();
        PlayerState::Current().inventory.UpdateOrAddItem(MakeItem<EquipmentItem>(state));
    }

    /// Two sets: "Loadout 1" at index 0, active, and the named one at index 3 holding the pieces.
    static CharacterLoadoutListData Sets(std::string name,
                                         OrderedMap<EquipmentSlotType, std::string> pieces) {
        CharacterLoadoutListData list;
        list.activeLoadoutIndex = 0;
        // The second set has index 3 but stands at place 1, so code that used the index as a
        // position would run past the two entries.
        list.loadouts =
            std::vector<LoadoutData>{{0, "Loadout 1", {}}, {3, std::move(name), std::move(pieces)}};
        return list;
    }

    // Null in two cases: the error stack is empty, or what lies on top is not a message box.
    // Callers have to check before they read the text.
    static std::shared_ptr<MessageBoxUIAsset> TopError() {
        auto& errors = UIManager::Instance()->ErrorStack();
        return errors.Count() ? std::dynamic_pointer_cast<MessageBoxUIAsset>(errors.Topmost()) : nullptr;
    }

    // Only updates the cache. The test raises the character's OnChanged afterwards to have an open
    // window show the new guild. The guild id stays "oak" between calls, so a second call brings a
    // new name and member list under the same id.
    static void SetGuild(std::string name, std::vector<GuildMemberData> members) {
        GuildStateData state;
        state.guildID = "oak";
        state.name = std::move(name);
        state.members = std::move(members);
        GuildCache::Current()->UpdateCachedGuild(&state);
    }
};

TEST_F(HeroWindows, TheInfoTabShowsTheGuildAsWrittenAndTheHerosOwnRankOrNoneWithoutTheHerosRecord) {
    PlayerProfileWindowAsset::CreateAndShowInScene(PlayerProfileTab::Info);
    WaitUntilStill("the profile");
    EXPECT_EQ(TextAt("InfoTab/Facts/Guild/GuildValue"), "None");
    EXPECT_EQ(TextAt("InfoTab/Facts/Rank/RankValue"), "None");
    EXPECT_EQ(TextAt("InfoTab/Facts/Level/LevelValue"), "3");

    GuildMemberData officer;
    officer.charID = "hero";
    officer.rank = GuildRank::Officer;
    GuildMemberData other;
    other.charID = "someone";
    other.rank = GuildRank::Leader;
    // The first guild lists the hero behind its leader, so the rank has to be found by charID: the
    // first member's rank would read "Leader". The second guild lacks the hero, so the rank must
    // go from "Officer" back to "None" and not keep the earlier text.
    const struct {
        const char* name;
        std::vector<GuildMemberData> members;
        const char* rank;
    } cases[] = {
        {"<b>Oak</b> {0}", {other, officer}, "Officer"},
        {"Elm", {other}, "None"},
    };
    for (const auto& [name, members, rank] : cases) {
        SetGuild(name, members);
        Corvel2::Instance().character().OnChanged.Raise();
        WaitUntilStill("the new guild shown");
        // Had the name been put in as mark-up, the parse would swallow the <b> tags and the plain
        // text would be shorter than the name. The "{0}" shows that the name does not serve as a
        // format string either.
        EXPECT_EQ(engine::RichText::Parse(TextAt("InfoTab/Facts/Guild/GuildValue")).PlainText(), name);
        EXPECT_EQ(TextAt("InfoTab/Facts/Rank/RankValue"), rank) << name;
    }
    // Out of the guild, the texts stay as they were until the window opens again.
    GuildCache::Current()->UpdateCachedGuild(nullptr);
    Corvel2::Instance().character().OnChanged.Raise();
    WaitUntilStill("whatever the change brings");
    EXPECT_EQ(engine::RichText::Parse(TextAt("InfoTab/Facts/Guild/GuildValue")).PlainText(), "Elm");
}

TEST_F(HeroWindows, TheStatPointChoiceIsPricedAtTheHerosLevelAndOnlyWhatThePointsCoverCanBeAdded) {
    // The price of raising health from the hero's 120 to 121 at level 3.
    const std::int64_t point = StatPoint::FinalCostOfStat(121, 3);
    // Two presses on "More" are meant to use this up exactly, which holds as long as the 122nd
    // health point costs the same as the 121st.
    HoldStatPoints(2 * point);
    auto window = StatPointDistributorUIAsset::CreateAndShowInScene();
    WaitUntilStill("the window");
    int changes = 0;
    window->OnChanged.Add([&changes] { ++changes; });
    EXPECT_FALSE(Pressable("Health/Less")) << "nothing to take back";
    EXPECT_TRUE(Pressable("Health/More"));
    EXPECT_EQ(TextAt("Health/Current"), "current health: 120");
    EXPECT_EQ(TextAt("Health/Cost"), "cost per increase: " + std::to_string(point) + " SP");
    EXPECT_EQ(TextAt("PhysicalAttack/Current"), "current attack: 0") << "a stat the hero lacks counts as 0";

    Click(At("Health/More"));
    Click(At("Health/More"));
    EXPECT_EQ(window->GetNewStatValue(StatType::Health), 122) << "the new value, not the increase";
    EXPECT_EQ(window->GetSPSpent(), StatPoint::CostToIncreaseStat(120, 122, 3));
    EXPECT_EQ(TextAt("Health/Name"), "HEALTH: <color=green>+2</color>");
    EXPECT_EQ(TextAt("Foot/PointsValue"), "0");
    EXPECT_FALSE(Pressable("Health/More")) << "no points left for the next one";
    // The points are one purse for all stats: health has spent them, so luck cannot be raised
    // although its own value is untouched.
    EXPECT_FALSE(Pressable("Luck/More"));
    EXPECT_TRUE(Pressable("Health/Less"));

    Click(At("Health/Less"));
    Click(At("Health/Less"));
    EXPECT_TRUE(window->IncreaseStatsTo().empty()) << "a stat brought back is forgotten";
    // With nothing chosen the label carries a bare 0, without the colour and sign it has while an
    // increase is chosen.
    EXPECT_EQ(TextAt("Health/Name"), "HEALTH: 0");
    // Two presses up and two down, one change for each.
    EXPECT_EQ(changes, 4);
    window->SetNewStatValue(StatType::Luck, 40);
    EXPECT_EQ(changes, 4) << "setting the present value of a stat not chosen changes nothing";

    // Points spent elsewhere while the window is open drop the whole choice at its next change.
    Click(At("Health/More"));
    // Health 121 is still chosen here. Nothing is rechecked until the next call to
    // SetNewStatValue(), which then drops the luck value it was given along with the health.
    HoldStatPoints(0);
    window->SetNewStatValue(StatType::Luck, 41);
    EXPECT_TRUE(window->IncreaseStatsTo().empty());
    EXPECT_EQ(TextAt("Foot/PointsValue"), "0");
}

TEST_F(HeroWindows, StatPointsBelowZeroReadAsNoneAndNoChangeHandlerRunsInsideItself) {
    // Below zero on opening, and after a confirmation whose answer left the points below zero.
    HoldStatPoints(-7);
    auto window = StatPointDistributorUIAsset::CreateAndShowInScene();
    Frames(30);
    // The three zeros in this part have different causes: -7 shown as none, then a price held and
    // fully spent, then -100 shown as none.
    EXPECT_EQ(TextAt("Foot/PointsValue"), "0");
    EXPECT_FALSE(Pressable("Health/More"));
    HoldStatPoints(StatPoint::FinalCostOfStat(121, 3));
    window->SetNewStatValue(StatType::Health, 121);
    EXPECT_EQ(TextAt("Foot/PointsValue"), "0");
    HoldStatPoints(-100);
    // Luck is changed only to trigger the recheck. Against -100 points neither stat can be paid
    // for, so health 121 goes as well.
    window->SetNewStatValue(StatType::Luck, 41);
    EXPECT_TRUE(window->IncreaseStatsTo().empty()) << "the points no longer cover the choice";
    EXPECT_EQ(TextAt("Foot/PointsValue"), "0");
    EXPECT_EQ(TextAt("Health/Name"), "HEALTH: 0");

    // A handler that changes the choice hears its own change after it has returned, as every row does.
    HoldStatPoints(StatPoint::FinalCostOfStat(121, 3));
    int depth = 0;
    int deepest = 0;
    std::vector<std::int64_t> heard;
    // Traced through: setting 121 calls the handler, which notes 121 and sets 120; that change
    // waits until the handler has returned, then a second call notes 120. A nested call would
    // leave the same two values in the same order, so only the depth counter, which would reach 2,
    // tells the two apart.
    window->OnChanged.Add([&] {
        deepest = std::max(deepest, ++depth);
        heard.push_back(window->GetNewStatValue(StatType::Health));
        if (heard.size() == 1) window->SetNewStatValue(StatType::Health, 120);
        --depth;
    });
    window->SetNewStatValue(StatType::Health, 121);
    // No frame runs between the change and this check, so both calls must be finished before
    // SetNewStatValue() returns.
    EXPECT_EQ(heard, (std::vector<std::int64_t>{121, 120}));
    EXPECT_EQ(deepest, 1) << "a handler ran inside itself";
    EXPECT_EQ(TextAt("Health/Name"), "HEALTH: 0");
}

TEST_F(HeroWindows, TheHerosNameAndTheItemSetsNamesAreShownAsWrittenWithNoSetChosenAtFirst) {
    // The whole record is read, changed and set again, so level and stats stay as the fixture gave
    // them.
    auto hero = Corvel2::Instance().character().GetData();
    hero.name = "<b>Ash</b>";
    Corvel2::Instance().character().SetData(hero);
    PlayerProfileWindowAsset::CreateAndShowInScene(PlayerProfileTab::Info);
    WaitUntilStill("the profile");
    auto* profile = app.FindObjectOfType<PlayerProfileWindow>();
    ASSERT_NE(profile, nullptr);
    const auto title = profile->Owner().FindInSubtree("Frame")->GetComponent<WindowFrameSpawner>()->Title();
    // If the frame has no title, the empty string fails the comparison instead of an empty
    // optional being read.
    EXPECT_EQ(engine::RichText::Parse(title.value_or("")).PlainText(), "<b>Ash</b>");

    const auto selector = ItemSetSelectorUIAsset::CreateAndShowInScene();
    // The selector is given its sets directly, since no answer will bring them, and
    // UpdateDisplay() then makes one option for each set.
    selector->Loadouts = Sets("<i>Wall</i> {0}", {});
    selector->UpdateDisplay();
    ASSERT_NE(OpenedWindow<ItemSetSelector>(), nullptr);
    const auto options = app.FindObjectsOfType<ItemSetOption>();
    ASSERT_EQ(options.size(), 2u);
    std::vector<std::string> names;
    for (auto* option : options) {
        const auto text =
            option->Owner().GetComponentInChildren<StandardCorvelButtonSpawnerBehaviour>()->Text();
        names.push_back(engine::RichText::Parse(text.value_or("")).PlainText());
        EXPECT_FALSE(option->Owner().GetComponentInChildren<engine::Toggle>()->IsOn())
            << "not even the active set is chosen when the selector opens";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Loadout 1", "<i>Wall</i> {0}"}));
}

TEST_F(HeroWindows, TheItemSetButtonsWaitForTheSetsAndAPieceNoLongerHeldIsNamedByItsId) {
    HoldEquipment("wanderers_hood", "Wanderer's Hood");
    PlayerProfileWindowAsset::CreateAndShowInScene(PlayerProfileTab::Equipment);
    WaitUntilStill("the profile");
    auto* page = app.FindObjectOfType<PlayerProfileEquipmentContent>();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->Loadouts().has_value()) << "the sets are still on their way";
    // Before the sets have come there is no active set to save into or to clear.
    page->OnSaveButtonClick();
    page->OnClearButtonClick();
    // Gives a message box time to appear; without the wait the check below could pass before one
    // had opened.
    WaitUntilStill("whatever the presses bring");
    EXPECT_EQ(app.FindObjectOfType<MessageBox>(), nullptr) << "Clear asked about a set that is not there";
    EXPECT_FALSE(page->Loadouts().has_value());

    page->DisplayLoadouts(Sets(
        "Hooded", OrderedMap<EquipmentSlotType, std::string>{{EquipmentSlotType::Head, "wanderers_hood"},
                                                             {EquipmentSlotType::OffHand, "spent_shield"}}));
    // The list arrives with set 0 active, so this call is what makes "Hooded" the active one.
    page->DisplayActiveLoadoutIndexChanged(3);
    WaitUntilStill("the sets shown");
    EXPECT_EQ(page->Loadouts()->ActiveLoadout()->name, "Hooded") << "found by its index, not its place";
    const auto box = TopError();
    ASSERT_NE(box, nullptr);
    // The hood has a Codex record and is listed by its display name. The shield has neither a
    // record nor a held item in this test, so its id stands in for the name.
    EXPECT_EQ(engine::RichText::Parse(box->MessageText()).PlainText(),
              "Some items could not be equipped:\nWanderer's Hood\nspent_shield");
}

}  // namespace
}  // namespace corvel::testing
