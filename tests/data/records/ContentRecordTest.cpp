/*
 * Checks small rules of the content records that can be tried without loading files: node lookup,
 * enum ranges, level caps, pronoun choice and quest counts. Most tests build a record by hand and
 * ask it one question, with misses included beside the hits. The last test works on the tag
 * registry instead, passing lists of class tags through ExpectTags, which makes an object from
 * each tag and asks the registry for the tag of that object.
 */
#include <gtest/gtest.h>

#include "data/quests/NPCRecords.h"
#include "data/quests/QuestRecords.h"
#include "data/shop/ShopContent.h"
#include "data/social/MailRecords.h"
#include "data/social/SocialContent.h"
#include "data/world/InstanceContentData.h"
#include "data/world/MapRecords.h"

namespace corvel {
namespace {

TEST(InstanceContent, DefaultViewIsThirtyTwoByFifteenAroundTheOrigin) {
    SoloInstanceContentData solo;
    const auto bounds = solo.ViewBounds();
    EXPECT_EQ(bounds.center, glm::vec3(0));
    EXPECT_EQ(bounds.size, glm::vec3(32, 15, 0));
    // With no nodes and no boss ID set, the lookup gives null and does not fail.
    EXPECT_EQ(solo.GetBossNode(), nullptr);
    InstanceNodeData boss;
    boss.nodeID = "boss";
    solo.instanceMapData.nodes.push_back(boss);
    // The boss is found by ID: bossNode must equal the nodeID of an entry in nodes. Adding the
    // node alone does not mark it as the boss.
    solo.instanceMapData.bossNode = "boss";
    ASSERT_NE(solo.GetBossNode(), nullptr);
    // Node IDs are compared with case, so "Boss" misses the node "boss".
    EXPECT_EQ(solo.FindNode("Boss"), nullptr);
}

TEST(InstanceContent, BattleNodesAreTheFightsAndAmbushes) {
    // The casts tie the test to the numeric values of the enum. Values 2 to 5 are battles, and of
    // these 3 and 5 are group battles, so inserting or reordering members breaks the test.
    for (int value = 0; value <= 9; ++value) {
        const auto type = static_cast<InstanceNodeType>(value);
        EXPECT_EQ(InstanceNodeTypeExtensions::IsBattleNode(type), value >= 2 && value <= 5) << value;
        EXPECT_EQ(InstanceNodeTypeExtensions::IsGroupBattleNode(type), value == 3 || value == 5) << value;
    }
}

TEST(MapRecords, FindTheTownAndTheUnlockedTerritories) {
    TerritoryContentData territory;
    // A default node comes first, so FindTown must pass over nodes of another type and not just
    // take the first one.
    territory.nodes.push_back({});
    EXPECT_EQ(territory.FindTown(), nullptr);
    TerritoryNodeData town;
    town.nodeID = "rest";
    town.nodeType = TerritoryNodeType::Town;
    territory.nodes.push_back(town);
    ASSERT_NE(territory.FindTown(), nullptr);
    EXPECT_EQ(territory.FindTown()->nodeID, "rest");

    ProvinceStateData province;
    province.unlockedTerritories.push_back({"woods", {}});
    EXPECT_TRUE(province.IsTerritoryUnlocked("woods"));
    EXPECT_FALSE(province.IsTerritoryUnlocked("Woods"));
}

TEST(GuildSettings, MemberCapsCountLevelsFromOne) {
    GuildSettingsData settings;
    settings.memberCountPerLvl = {10, 15, 20};
    // Level 1 reads the first cap, so level 3 gives 20, the last of the three. Level 0, negative
    // levels and level 4 lie outside the list and give -1, not the nearest cap.
    const struct {
        std::int32_t level, cap;
    } cases[] = {{0, -1}, {1, 10}, {3, 20}, {4, -1}, {-7, -1}};
    for (const auto& [level, cap] : cases) EXPECT_EQ(settings.GetMemberCapAtLevel(level), cap) << level;
}

TEST(DialogueConversion, ReplacesTheTargetByPronoun) {
    const DialogueConversionContentData conversion("[they]", "they", "he", "she");
    EXPECT_EQ(*conversion.GetConversion(Pronoun::She), "she");
    EXPECT_EQ(*conversion.GetConversion(Pronoun::They), "they");
    // A pronoun without a replacement text gives null, so a caller has to test the pointer before
    // reading it.
    EXPECT_EQ(conversion.GetConversion(Pronoun::None), nullptr);
}

TEST(QuestRecords, CountingConditionsGiveTheirTargets) {
    CollectItemQuestCriteriaData collect;
    // The target of a collect condition is the quantity inside its item reference, here 6, while
    // the kill condition below keeps a count of its own.
    collect.itemQtyRef = ItemQtyRef({ItemType::Resource, "pelt"}, 6);
    KillCompletionCriteriaData kill;
    kill.count = 3;
    // The casts call GetCount through the shared interface, the way code that does not know the
    // concrete condition would.
    EXPECT_EQ(static_cast<const ICountQuestCriteriaData&>(collect).GetCount(), 6);
    EXPECT_EQ(static_cast<const ICountQuestCriteriaData&>(kill).GetCount(), 3);
    // Ended counts as after Completed, and Started comes before Ended. The check rests on the
    // order of the phases, so a new phase must be put in its proper place.
    EXPECT_TRUE(QuestProgressionPhase_EXT::isOrIsAfter(QuestProgressionPhase::Ended,
                                                       QuestProgressionPhase::Completed));
    EXPECT_FALSE(
        QuestProgressionPhase_EXT::isOrIsAfter(QuestProgressionPhase::Started, QuestProgressionPhase::Ended));
}

// Checks both directions of the registry for one base class: the tag makes an object, and the
// object gives the same tag back. The second half catches a tag that is registered for the wrong
// class. A failed ASSERT leaves only this helper, so the caller still goes on to the next family.
template <class Base>
void ExpectTags(std::initializer_list<const char*> tags) {
    using Tags = engine::PolymorphicTags<Base>;
    for (const char* tag : tags) {
        const auto made = Tags::Make(tag);
        ASSERT_NE(made, nullptr) << tag;
        EXPECT_EQ(Tags::Tag(*made), tag);
    }
    // An unknown tag gives null and does not throw.
    EXPECT_EQ(Tags::Make("NoSuchRecord"), nullptr);
}

TEST(RecordTags, EachFamilyReadsEveryKindByItsTag) {
    ExpectTags<IQuestCriteriaData>(
        {"AutoQuestCriteriaData", "AcceptQuestFromNPCCriteriaData", "TalkToNPCQuestCriteriaData",
         "EndQuestWithNPCCriteriaData", "CompleteBattleCriteriaData", "KillCompletionCriteriaData",
         "CollectItemQuestCriteriaData", "InstanceCompleteQuestCriteriaData", "PurchaseQuestCriteriaData",
         "GoToPageQuestCriteriaData", "UnlockOnQuestCriteriaData"});
    // The registered tag is "CompleteBattleCriteriaData", without "Quest" in the middle, unlike
    // several of its neighbours. Saved data depends on the exact spelling, so the more regular
    // name must not be accepted.
    EXPECT_EQ(engine::PolymorphicTags<IQuestCriteriaData>::Make("CompleteBattleQuestCriteriaData"), nullptr);
    ExpectTags<IQuestActionData>(
        {"StartupQuestActionData", "AcceptQuestFromNPCQuestActionData", "TalkToNPCQuestActionData",
         "EndQuestWithNPCQuestActionData", "CompleteBattleQuestActionData", "KillCompletionQuestActionData",
         "CollectItemQuestActionData", "InstanceCompleteQuestActionData", "PurchaseQuestActionData",
         "GoToPageQuestActionData", "UnlockOnQuestActionData"});
    ExpectTags<IQuestProgressData>({"BooleanQuestProgressData", "CountQuestProgressData"});
    // MailData is the base of its family and also a kind of its own, so its tag has to make a
    // plain MailData.
    ExpectTags<MailData>({"MailData", "MailDataItems", "MailDataGuild"});
    ExpectTags<Cost>({"CostInGameCurrency", "CostInAppPurchase"});
    ExpectTags<IShopDisplayData>({"TownShopDisplayData", "CurrencyShopDisplayData",
                                  "ResourcePotionShopDisplayData", "InstancePotionShopDisplayData",
                                  "GuildShopDisplayData"});
    ExpectTags<IShopItemGiverData>({"BundleItemGiverData", "GrabbagItemGiverData"});
    ExpectTags<IShopRestrictionData>({"OneTimePurchaseShopRestrictionData",
                                      "InstanceConsumableShopRestrictionData",
                                      "GuildLevelShopRestrictionData"});
    ExpectTags<BaseInstanceContentData>(
        {"SoloInstanceContentData", "GroupInstanceContentData", "GuildInstanceContentData"});
    ExpectTags<DeepLinkInstructionData>({"TownDeepLinkInstructionData", "TerritoryDeepLinkInstructionData",
                                         "InstanceDeepLinkInstructionData", "GoToPageDeepLinkInstructionData",
                                         "NPCDeepLinkInstructionData"});
}

}  // namespace
}  // namespace corvel
