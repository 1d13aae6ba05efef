#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/root/Corvel2.h"
#include "data/PlayerState.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "data/formulas/StatPoint.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/items/ItemContentRecords.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/text/Text.h"
#include "screens/character/profile/PlayerProfileWindow.h"
#include "screens/character/profile/StatPointDistributor.h"
#include "screens/world/start/LocalLoginScene.h"
#include "social/guild/GuildCache.h"
#include "ui/PackageSupport.h"
#include "ui/UIManager.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

/// The hero's windows over a scene, for a level 3 hero called "Ash" with 120 health and 40 luck.
class HeroWindows : public PackageTest {
protected:
    HeroWindows() {
        Load(R"(<Scene><Node name="UI" use="Prefab/UI/Root"/></Scene>)");
        UIManager::Initialize();
        LocalLoginScene::Show("", "");
        WaitForScene();
        CharacterData hero;
        hero.id = "hero";
        hero.name = "Ash";
        hero.level = 3;
        hero.stats = StatMap{{StatType::Health, 120}, {StatType::Luck, 40}};
        Corvel2::Instance().character().SetData(hero);
    }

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
        engine::Node* window = nullptr;
        if (auto* profile = app.FindObjectOfType<PlayerProfileWindow>()) window = &profile->Owner();
        if (auto* points = app.FindObjectOfType<StatPointDistributor>()) window = &points->Owner();
        const auto slash = path.find('/');
        auto* node = window ? window->FindInSubtree(path.substr(0, slash)) : nullptr;
        if (node && slash != std::string_view::npos) node = node->Find(path.substr(slash + 1));
        if (!node) throw std::runtime_error("no node " + std::string(path));
        return *node;
    }
    std::string TextAt(std::string_view path) {
        return At(path).GetComponentInChildren<engine::Text>()->GetText();
    }
    bool Pressable(std::string_view path) {
        return At(path).GetComponent<StandardCorvelButtonSpawnerBehaviour>()->Interactable();
    }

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
    Frames(30);
    EXPECT_EQ(TextAt("InfoTab/Facts/Guild/GuildValue"), "None");
    EXPECT_EQ(TextAt("InfoTab/Facts/Rank/RankValue"), "None");
    EXPECT_EQ(TextAt("InfoTab/Facts/Level/LevelValue"), "3");

    GuildMemberData officer;
    officer.charID = "hero";
    officer.rank = GuildRank::Officer;
    GuildMemberData other;
    other.charID = "someone";
    other.rank = GuildRank::Leader;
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
        Frames(2);
        EXPECT_EQ(engine::RichText::Parse(TextAt("InfoTab/Facts/Guild/GuildValue")).PlainText(), name);
        EXPECT_EQ(TextAt("InfoTab/Facts/Rank/RankValue"), rank) << name;
    }
    // Out of the guild, the texts stay as they were until the window opens again.
    GuildCache::Current()->UpdateCachedGuild(nullptr);
    Corvel2::Instance().character().OnChanged.Raise();
    Frames(2);
    EXPECT_EQ(engine::RichText::Parse(TextAt("InfoTab/Facts/Guild/GuildValue")).PlainText(), "Elm");
}

TEST_F(HeroWindows, TheStatPointChoiceIsPricedAtTheHerosLevelAndOnlyWhatThePointsCoverCanBeAdded) {
    const std::int64_t point = StatPoint::FinalCostOfStat(121, 3);
    HoldStatPoints(2 * point);
    auto window = StatPointDistributorUIAsset::CreateAndShowInScene();
    Frames(30);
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
    EXPECT_FALSE(Pressable("Luck/More"));
    EXPECT_TRUE(Pressable("Health/Less"));

    Click(At("Health/Less"));
    Click(At("Health/Less"));
    EXPECT_TRUE(window->IncreaseStatsTo().empty()) << "a stat brought back is forgotten";
    EXPECT_EQ(TextAt("Health/Name"), "HEALTH: 0");
    EXPECT_EQ(changes, 4);
    window->SetNewStatValue(StatType::Luck, 40);
    EXPECT_EQ(changes, 4) << "setting the present value of a stat not chosen changes nothing";

    // Points spent elsewhere while the window is open drop the whole choice at its next change.
    Click(At("Health/More"));
    HoldStatPoints(0);
    window->SetNewStatValue(StatType::Luck, 41);
    EXPECT_TRUE(window->IncreaseStatsTo().empty());
    EXPECT_EQ(TextAt("Foot/PointsValue"), "0");
}

}  // namespace
}  // namespace corvel::testing
