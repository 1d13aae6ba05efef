/*
 * Proves that records survive a trip through JSON: text is read as a type, written out, compared
 * with the input, then read and written a second time. Holds does the comparison, RoundTrips runs
 * the two passes, and BookRoundTrips and TagRoundTrips choose the type from a codex book or from
 * the base class of a tagged family. One test first loads every codex entry and then checks sample
 * books, and the other walks through the class tags family by family. Failures are returned as
 * assertion results, so the message names the path or tag that went wrong.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "data/DataFixture.h"
#include "data/codex/Codex.h"
#include "data/items/ItemStateData.h"
#include "data/items/UseBehaviorData.h"
#include "data/quests/QuestRecords.h"
#include "data/rules/RuleContentData.h"
#include "data/shop/ShopContent.h"
#include "data/social/ChatRecords.h"
#include "data/social/MailRecords.h"
#include "data/world/DeepLinkInstructionData.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {
namespace {

namespace json = boost::json;

/// Every member of the expected value is in the actual one with the same value; numbers compare by value.
::testing::AssertionResult Holds(const json::value& actual, const json::value& expected,
                                 const std::string& at) {
    // Only the expected members are visited, so the actual object may hold more. That is needed
    // because a record read from a short sample may write its other fields with default values. A
    // nested miss is reported by its path, for example "$.helm.baseStats was lost".
    if (expected.is_object()) {
        if (!actual.is_object()) return ::testing::AssertionFailure() << at << " is not an object";
        for (const auto& member : expected.get_object()) {
            const auto* found = actual.get_object().if_contains(member.key());
            const auto path = at + "." + std::string(member.key());
            if (!found) return ::testing::AssertionFailure() << path << " was lost";
            if (auto result = Holds(*found, member.value(), path); !result) return result;
        }
        return ::testing::AssertionSuccess();
    }
    if (expected.is_array()) {
        // Arrays are stricter than objects: an extra element fails, and elements are compared by
        // position, so a changed order fails too.
        if (!actual.is_array() || actual.get_array().size() != expected.get_array().size())
            return ::testing::AssertionFailure() << at << " is not an array of the same length";
        for (std::size_t i = 0; i < expected.get_array().size(); ++i)
            if (auto result =
                    Holds(actual.get_array()[i], expected.get_array()[i], at + "[" + std::to_string(i) + "]");
                !result)
                return result;
        return ::testing::AssertionSuccess();
    }
    // Boost.JSON keeps integers and doubles as different kinds, so 2 and 2.0 would not be equal as
    // values. Comparing both as double accepts a float field that was given as an integer in the
    // sample.
    if (expected.is_number() && actual.is_number() &&
        expected.to_number<double>() == actual.to_number<double>())
        return ::testing::AssertionSuccess();
    // Strings, booleans and null end up here, as do numbers that differ and values of different
    // kinds, which then fail with both texts in the message.
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << at << " is " << json::serialize(actual) << ", not " << json::serialize(expected);
}

/// Reads the JSON as T, writes it, and requires that nothing written in was lost and that the written
/// text reads back to itself.
template <class T>
::testing::AssertionResult RoundTrips(std::string_view text) {
    // The first pass fills in whatever the sample leaves out, so its output can be longer than the
    // input and is compared with Holds, not as text.
    const auto written = JsonUtilFacade::WriteToJson(JsonUtilFacade::ReadFromJson<T>(text));
    if (auto result = Holds(json::parse(written), json::parse(text), "$"); !result)
        return result << " in " << written;
    // The second pass starts from the program's own output, where nothing is left to fill in, so
    // here the texts must match exactly. This catches fields outside the sample that are written
    // in a form that reads back differently.
    const auto again = JsonUtilFacade::WriteToJson(JsonUtilFacade::ReadFromJson<T>(written));
    if (again != written) return ::testing::AssertionFailure() << written << " read back as " << again;
    return ::testing::AssertionSuccess();
}

class RecordRoundTripTest : public testing::DataTest {};

// The book argument only lets the compiler deduce BookT. The text is read into a new Content
// value, so the entries loaded in the book are neither used nor changed.
template <class BookT>
::testing::AssertionResult BookRoundTrips(BookT&, std::string_view text) {
    return RoundTrips<typename BookT::Content>(text);
}

TEST_F(RecordRoundTripTest, EveryCodexEntryLoadsAndItsRecordsWriteBackWhatTheyRead) {
    // A sample for each entry; a plain "{}" still proves that the entry loads.
    const std::map<std::string_view, std::string> samples{
        {"Abilities", R"({"slash": {"abilityID": "slash", "displayName": "Slash", "coolDown": 2}})"},
        {"Allies",
         R"({"brann": {"itemType": "Ally", "itemID": "brann", "fighterClass": "Knight", "race": "Dwarf",
            "role": "Defense", "source": "Physical", "startingShardRank": 1,
            "baseStats": {"baseHealth": 120, "baseLuck": 3},
            "shardRankProgression": [[{"__serializedType": "APE_Stat", "statType": "Health", "value": 0.5}]],
            "trainingRankProgression": [{"lesserSealID": "l", "greaterSealID": "g", "progressionEffects":
                [{"__serializedType": "APE_Ability", "abilitySlot": 4, "abilityID": "quake"}]}]}})"},
        {"Equipment", R"({"helm": {"itemType": "Equipment", "itemID": "helm", "equipmentSlotType": "Head",
            "baseStats": {"baseMagicDefense": 4}, "raceRestrictions": ["Elf", "Gnome"]}})"},
        {"Formations", R"({"wedge": {"itemType": "Formation", "itemID": "wedge", "cost": 30,
            "restrictions": [{"raceRestriction": "Human", "allyRestriction": "brann"}],
            "effects": [{"__serializedType": "BuffEffectData", "duration": 2}]}})"},
        {"InstanceConsumables", R"({"salve": {"itemType": "InstanceConsumable", "itemID": "salve",
            "behavior": {"__serializedType": "ReviveBehaviorData", "healthToAdd": 50}, "maxQuantity": 3}})"},
        {"Rules",
         R"({"ally_level": {"__serializedType": "AllyLevelContentData", "maxLevel": 60, "minLevel": 1,
            "xpPerLevelExponent": 2, "xpPerLevelMultiple": 100}})"},
        {"Avatars", R"({"ranger": {"_id": "ranger", "appearance": {"gender": "Female", "skinID": 2},
            "equipmentSlots": {"Head": "helm", "MainHand": "bow"}}})"},
        {"SoloInstances", R"({"keep": {"__serializedType": "SoloInstanceContentData", "instanceID": "keep",
            "territoryID": "vale", "instanceMap": {"startNode": "a", "nodes": [{"nodeID": "a", "nodeType": "Fight",
            "nextNodes": ["b"]}]}}})"},
    };
    auto& codex = Codex::Instance();
    // Every entry is loaded before any check, since the lookups at the end of the test need the
    // loaded books. An entry without a sample gets "{}". EXPECT_NO_THROW lets the loop go on after
    // a failure and names the entry that failed.
    for (auto* entry : Codex::GetCodexEntries()) {
        const auto found = samples.find(entry->ClientID());
        EXPECT_NO_THROW(entry->Load(found == samples.end() ? "{}" : found->second)) << entry->ClientID();
    }
    EXPECT_TRUE(BookRoundTrips(codex.AbilityBook(), samples.at("Abilities")));
    EXPECT_TRUE(BookRoundTrips(codex.AllyBook(), samples.at("Allies")));
    EXPECT_TRUE(BookRoundTrips(codex.EquipmentBook(), samples.at("Equipment")));
    // A member declared as a concrete tagged class reads with or without its tag and is written without it.
    EXPECT_TRUE(BookRoundTrips(codex.FormationBook(), R"({"wedge": {"itemType": "Formation", "cost": 30,
        "restrictions": [{"raceRestriction": "Human", "allyRestriction": "brann"}],
        "effects": [{"duration": 2, "buffType": "Stun"}]}})"));
    EXPECT_TRUE(BookRoundTrips(codex.InstanceConsumableBook(), samples.at("InstanceConsumables")));
    EXPECT_TRUE(BookRoundTrips(codex.RuleBook(), samples.at("Rules")));
    EXPECT_TRUE(BookRoundTrips(codex.AvatarBook(), samples.at("Avatars")));
    // The sample used for loading carries a tag, but this text leaves it out. The tag is read but
    // not written for this book, so Holds would report "$.keep.__serializedType" as lost. The
    // rules sample above can keep its tag because its book writes it.
    EXPECT_TRUE(
        BookRoundTrips(codex.SoloInstanceBook(), R"({"keep": {"instanceID": "keep", "territoryID": "vale",
        "instanceMap": {"startNode": "a", "nodes": [{"nodeID": "a", "nodeType": "Fight", "nextNodes": ["b"]}]}}})"));
    // These lookups read what the loop loaded, not the texts of the round trips, so they fail if
    // Load accepted the JSON without storing it.
    EXPECT_EQ(Codex::SoloInstanceBook().Lookup("keep")->territoryID, "vale");
    // The 50 comes from healthToAdd, which shows that the behavior tag chose the revive class and
    // that its field was filled.
    EXPECT_EQ(Codex::InstanceConsumableBook().Lookup("salve")->GetShortDescription(), "Revive +50 HP");
}

/// Reads a one-element list of the base, so that the tag chooses the class.
template <class Base>
::testing::AssertionResult TagRoundTrips(std::string_view tag) {
    // The element holds nothing but its tag, so each class must also be readable with all of its
    // other fields absent.
    const auto text = "[{\"__serializedType\": \"" + std::string(tag) + "\"}]";
    const auto read = JsonUtilFacade::ReadFromJson<std::vector<std::shared_ptr<Base>>>(text);
    // The null check comes first so that an unknown tag is reported as such and not as a
    // difference in the JSON.
    if (read.size() != 1 || !read[0]) return ::testing::AssertionFailure() << tag << " names no class";
    // The input has the tag as its only member, so Holds passes only if the same tag is written
    // back. An object made as another class of the family would fail here.
    return RoundTrips<std::vector<std::shared_ptr<Base>>>(text);
}

TEST_F(RecordRoundTripTest, EveryTagOfTheDataModelReadsItsClassAndWritesItsTagBack) {
    using Check = ::testing::AssertionResult (*)(std::string_view);
    // Each instantiation of TagRoundTrips has the same signature, so a plain function pointer can
    // stand for the base class and a single table can hold families of unrelated types. A new
    // tagged class needs its tag added to the row of its base, or it goes unchecked.
    const std::vector<std::pair<Check, std::vector<std::string_view>>> families{
        {TagRoundTrips<AllyProgressionEffects::AllyProgressionEffect>, {"APE_Ability", "APE_Stat"}},
        {TagRoundTrips<IUseBehaviorData>, {"HealBehaviorData", "ReviveBehaviorData"}},
        {TagRoundTrips<ItemStateData>,
         {"AllyStateData", "InstanceConsumableStateData", "EquipmentStateData", "FormationStateData",
          "ItemStateData", "ResourceStateData"}},
        {TagRoundTrips<RuleContentData>,
         {"AllyLevelContentData", "ShardRankContentData", "TrainingRankContentData", "IAPInfoContentData"}},
        {TagRoundTrips<BaseInstanceContentData>,
         {"SoloInstanceContentData", "GroupInstanceContentData", "GuildInstanceContentData"}},
        {TagRoundTrips<DeepLinkInstructionData>,
         {"GoToPageDeepLinkInstructionData", "InstanceDeepLinkInstructionData", "NPCDeepLinkInstructionData",
          "ShopDeepLinkInstructionData", "TerritoryDeepLinkInstructionData", "TownDeepLinkInstructionData"}},
        {TagRoundTrips<MailData>, {"MailData", "MailDataGuild", "MailDataItems"}},
        {TagRoundTrips<IQuestActionData>,
         {"AcceptQuestFromNPCQuestActionData", "CollectItemQuestActionData", "CompleteBattleQuestActionData",
          "EndQuestWithNPCQuestActionData", "GoToPageQuestActionData", "InstanceCompleteQuestActionData",
          "KillCompletionQuestActionData", "PurchaseQuestActionData", "StartupQuestActionData",
          "TalkToNPCQuestActionData", "UnlockOnQuestActionData"}},
        {TagRoundTrips<IQuestCriteriaData>,
         {"AcceptQuestFromNPCCriteriaData", "AutoQuestCriteriaData", "CollectItemQuestCriteriaData",
          "CompleteBattleCriteriaData", "EndQuestWithNPCCriteriaData", "GoToPageQuestCriteriaData",
          "InstanceCompleteQuestCriteriaData", "KillCompletionCriteriaData", "PurchaseQuestCriteriaData",
          "TalkToNPCQuestCriteriaData", "UnlockOnQuestCriteriaData"}},
        {TagRoundTrips<IQuestProgressData>, {"BooleanQuestProgressData", "CountQuestProgressData"}},
        {TagRoundTrips<Cost>, {"CostInAppPurchase", "CostInGameCurrency"}},
        {TagRoundTrips<IShopDisplayData>,
         {"CurrencyShopDisplayData", "GuildShopDisplayData", "InstancePotionShopDisplayData",
          "ResourcePotionShopDisplayData", "TownShopDisplayData"}},
        {TagRoundTrips<IShopItemGiverData>, {"BundleItemGiverData", "GrabbagItemGiverData"}},
        {TagRoundTrips<IShopRestrictionData>,
         {"GuildLevelShopRestrictionData", "InstanceConsumableShopRestrictionData",
          "OneTimePurchaseShopRestrictionData"}},
        {TagRoundTrips<AbstractStatModifier>, {"AddStatModifier", "MultiplyStatModifier"}},
        {TagRoundTrips<EffectData>,
         {"BuffEffectData", "ConditionalEffectData", "HealEffectData", "MagicDamageEffectData",
          "MoveEffectData", "PhysicalDamageEffectData"}},
        {TagRoundTrips<ITargetingData>,
         {"RandomTargetingData", "SelfTargetingData", "ShapeTargetingData", "TeamTargetingData"}},
        {TagRoundTrips<IAbilityComponentData>, {"MovementComponentData", "TargetedEffectsData"}},
    };
    // EXPECT keeps the loops running after a failure, so one run reports every broken tag.
    for (const auto& [check, tags] : families)
        for (const auto tag : tags) EXPECT_TRUE(check(tag));
    // Chat statuses are read from the chat server's {"_itemName": name} and written as numbers, so chat
    // records are only read.
    for (const auto tag : {"ChatGroupInstanceInviteData", "ChatGuildInviteData", "ChatPrivateMessageData",
                           "ChatPublicMessageData"}) {
        const auto read = JsonUtilFacade::ReadFromJson<std::vector<std::shared_ptr<AbstractChatData>>>(
            "[{\"__serializedType\": \"" + std::string(tag) + "\"}]");
        // This has to be an ASSERT, because the next line reads the first element.
        ASSERT_EQ(read.size(), 1u);
        EXPECT_NE(read[0], nullptr) << tag;
    }
}

}  // namespace
}  // namespace corvel
