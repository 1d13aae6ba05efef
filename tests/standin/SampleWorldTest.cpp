/*
 * Checks the sample world's data for agreement with itself: ids that point from one book to
 * another, the fixed ids written out here, and the state in which a new player begins. The fixture
 * loads the world, and the tests read it through small lookup helpers or by walking the JSON of
 * the entries. Tests of a start load a second World from the same folder under the start's name
 * and compare its new player with the fixture's. Members that must exist are read with at(), so a
 * record that lacks one ends its test with an exception, not with a failed expectation.
 */
#include <gtest/gtest.h>
#include <map>

#include <boost/json.hpp>
#include <fstream>
#include <set>
#include <sstream>

#include "GameClient.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {
namespace {

using boost::json::object;
using boost::json::value;

// GoogleTest builds a new fixture for each test, so the world is loaded anew and no test sees
// another's changes. The leading colons are needed, because plain "testing" in this namespace
// means corvel::standin::testing.
class SampleWorld : public ::testing::Test {
protected:
    // The call must be qualified, since the bare name SampleWorld means this class here.
    SampleWorld() : world(testing::SampleWorld()) {}

    // Precondition: the world has a book of this name, as the pointer is dereferenced at once.
    const object& Book(std::string_view name) const { return *world.Book(name); }
    bool Has(std::string_view book, std::string_view id) const { return world.Record(book, id) != nullptr; }

    /// Calls visit on every object anywhere inside the value, the value included.
    static void Walk(const value& json, const std::function<void(const object&)>& visit) {
        // Visits a parent before its members and goes to any depth: {"a": [{"b": 1}]} gives two
        // visits, the outer object and then the inner one. Strings, numbers, booleans and nulls
        // match neither branch and end the recursion.
        if (json.is_object()) {
            visit(json.as_object());
            for (const auto& [key, member] : json.as_object()) Walk(member, visit);
        } else if (json.is_array()) {
            for (const auto& element : json.as_array()) Walk(element, visit);
        }
    }
    // Passes the visitor the name of the entry beside each object, so that a failure message can
    // say where the object stands. The new player and the daily login are walked by separate
    // calls, under names given here.
    void WalkAll(const std::function<void(std::string_view entry, const object&)>& visit) const {
        for (const auto& entry : world.Entries())
            Walk(entry.json, [&](const object& record) { visit(entry.name, record); });
        Walk(world.NewPlayer(), [&](const object& record) { visit("new-player", record); });
        Walk(world.DailyLogin(), [&](const object& record) { visit("daily-login", record); });
    }
    // Gives an empty string both when the member is absent and when it is not a string, so a
    // comparison with an expected id fails as an expectation and does not throw.
    static std::string Text(const object& record, std::string_view key) {
        const auto* member = record.if_contains(key);
        return member && member->is_string() ? std::string(member->as_string()) : std::string();
    }
    /// How many of the item the player's items list holds; 0 when it lists none.
    static std::int64_t Quantity(const object& player, std::string_view type, std::string_view id) {
        // The first match decides; quantities of a second item with the same type and id are not
        // added.
        for (const auto& item : player.at("items").as_array())
            if (Text(item.as_object(), "itemType") == type && Text(item.as_object(), "itemID") == id)
                return item.at("quantity").to_number<std::int64_t>();
        return 0;
    }

    // Loaded without the name of a start, so its new player is the base that the starts are
    // compared with.
    World world;
};

TEST_F(SampleWorld, HoldsEachOfTheThirtyOneEntriesOnceAndNothingElse) {
    std::set<std::string> files;
    // The stem drops the extension, so what stands before it must equal the entry's name exactly,
    // case included.
    for (const auto& file : std::filesystem::directory_iterator(testing::SampleWorld() / "codex"))
        files.insert(file.path().stem().string());
    const std::set<std::string> names(World::ENTRY_NAMES.begin(), World::ENTRY_NAMES.end());
    // Comparing whole sets catches both a missing file and one that no entry names.
    EXPECT_EQ(files, names);
    EXPECT_EQ(names.size(), 31u);
}

TEST_F(SampleWorld, FilesEachRecordUnderItsOwnId) {
    const struct {
        const char* book;
        const char* idKey;
    } books[] = {{"Abilities", "abilityID"},
                 {"SoloInstances", "instanceID"},
                 {"GroupInstances", "instanceID"},
                 {"GuildInstances", "instanceID"},
                 {"FighterTemplates", "fighterTemplateID"},
                 {"Provinces", "provinceID"},
                 {"Territories", "territoryID"},
                 {"Rules", "ruleID"},
                 {"ShopPackages", "pkgID"},
                 {"Raids", "raidContentID"},
                 {"Towns", "townID"},
                 {"Dialogues", "id"},
                 {"NPCs", "id"},
                 {"Quests", "questContentID"},
                 {"LootPools", "setID"},
                 {"Avatars", "_id"},
                 {"DialogueConversions", "target"}};
    // The key that repeats a record's id differs from book to book, hence the table. Item books
    // are left to the loop below, as their records share the key "itemID".
    for (const auto& [book, idKey] : books)
        for (const auto& [id, record] : Book(book)) EXPECT_EQ(Text(record.as_object(), idKey), id) << book;
    // Works backwards from the entries: an entry is checked as an item book when one of the listed
    // item types maps to it. Its records must then carry that type as well as their own id.
    for (const auto name : World::ENTRY_NAMES) {
        const auto type = std::string_view(name);
        for (const auto itemType : {"Currency", "Equipment", "Formation", "Ally", "Resource", "Shard", "Seal",
                                    "InstanceConsumable", "AllyExperience", "PlayerConsumable"})
            if (World::BookOfItemType(itemType) == type) {
                // The loop below would pass on an empty book without checking anything.
                EXPECT_FALSE(Book(type).empty()) << "no " << itemType;
                for (const auto& [id, record] : Book(type)) {
                    EXPECT_EQ(Text(record.as_object(), "itemID"), id) << type;
                    EXPECT_EQ(Text(record.as_object(), "itemType"), itemType) << type << " " << id;
                }
            }
    }
}

TEST_F(SampleWorld, HasTheIdsThatTheClientNamesItself) {
    for (const auto id : {"gold", "guild", "premium", "exp", "guild_exp", "sp"})
        EXPECT_TRUE(Has("Currencies", id)) << id;
    for (const auto id : {"stamina", "honor"}) EXPECT_TRUE(Has("Resources", id)) << id;
    const struct {
        const char* id;
        const char* tag;
    } rules[] = {{"shard_rank", "ShardRankContentData"},
                 {"train_rank", "TrainingRankContentData"},
                 {"ally_level", "AllyLevelContentData"},
                 {"iap_info", "IAPInfoContentData"}};
    // The tag must match as well as the id, so a rule filed under the right id but of another kind
    // fails here.
    for (const auto& [id, tag] : rules) EXPECT_EQ(Text(*world.Record("Rules", id), "__serializedType"), tag);
    EXPECT_TRUE(Has("Towns", "burdens_rest"));
    EXPECT_TRUE(Has("Quests", "wolves_in_the_woods"));
    EXPECT_TRUE(Has("SoloInstances", "p1_t1_a2"));
    // Places are counted exactly, so adding one to the sample means changing its number here.
    // Allies and fighter templates have only a floor of 12 and may grow freely.
    EXPECT_EQ(Book("Provinces").size(), 2u);
    EXPECT_EQ(Book("Territories").size(), 3u);
    EXPECT_EQ(Book("Towns").size(), 2u);
    EXPECT_EQ(Book("SoloInstances").size(), 5u);
    EXPECT_GE(Book("Allies").size(), 12u);
    EXPECT_GE(Book("FighterTemplates").size(), 12u);
}

TEST_F(SampleWorld, EveryItemReferenceNamesARecordOfItsBook) {
    int references = 0;
    WalkAll([&](std::string_view entry, const object& record) {
        const auto type = Text(record, "itemType");
        const auto id = Text(record, "itemID");
        // Looks at whether "itemID" is present, not whether it is filled: {"itemType": "Currency"}
        // alone is passed over, but with "itemID": "" beside it the record counts as a reference
        // and must resolve.
        if (type.empty() || !record.contains("itemID")) return;
        ++references;
        EXPECT_TRUE(world.Item(type, id)) << entry << ": " << type << " " << id;
    });
    // Guards the test itself: a walk that met no references would otherwise pass.
    EXPECT_GT(references, 50);
    for (const auto& [id, shard] : Book("Shards")) {
        EXPECT_TRUE(Has("Allies", id)) << "shard " << id;
        // The ally windows draw a shard's icon from the ally's id alone.
        EXPECT_EQ(Text(shard.as_object(), "assetID"), id) << "shard " << id;
    }
    // Together with the loop above, this makes both books hold exactly the same ids, so an ally
    // and its shard must be added or removed together.
    for (const auto& [id, ally] : Book("Allies"))
        EXPECT_TRUE(Has("Shards", id)) << "ally without shards " << id;
}

TEST_F(SampleWorld, EveryOtherIdResolvesInTheBookItNames) {
    // A member name, wherever it stands, and the book in which its value (or each value of its list) must be.
    const struct {
        const char* key;
        const char* book;
    } links[] = {{"abilityID", "Abilities"},
                 {"abilities", "Abilities"},
                 {"playerAbilities", "Abilities"},
                 {"lesserSealID", "Seals"},
                 {"greaterSealID", "Seals"},
                 {"bossTemplateID", "FighterTemplates"},
                 {"fighterTemplateIDs", "FighterTemplates"},
                 {"earnedLootPoolID", "LootPools"},
                 {"hundredPercentLootPoolID", "LootPools"},
                 {"killBossLootPoolID", "LootPools"},
                 {"lootPoolID", "LootPools"},
                 {"raidContentID", "Raids"},
                 {"npcID", "NPCs"},
                 {"quests", "Quests"},
                 {"questsRequired", "Quests"},
                 {"territoriesUnlocked", "Territories"},
                 {"territoryID", "Territories"},
                 {"provinceID", "Provinces"},
                 {"sourceInstanceID", "SoloInstances"},
                 {"questInstanceID", "SoloInstances"},
                 {"resourceType", "Resources"},
                 {"resourceCostID", "Resources"},
                 {"highestProvince", "Provinces"},
                 {"highestTerritory", "Territories"},
                 {"allyRestriction", "Allies"}};
    int checked = 0;
    // Goes by member names alone, so a record added to an entry is covered as soon as it uses one
    // of the names in the table.
    WalkAll([&](std::string_view entry, const object& record) {
        for (const auto& [key, book] : links) {
            const auto* member = record.if_contains(key);
            if (!member) continue;
            std::vector<std::string> ids;
            // The same name may hold one id, a list or a map. These three branches exclude one
            // another, and a value of another kind leaves the list of ids empty.
            if (member->is_string()) ids.emplace_back(member->as_string());
            if (member->is_array())
                for (const auto& id : member->as_array())
                    if (id.is_string()) ids.emplace_back(id.as_string());
            // A non-player character lists its quests as a map from quest id to the quest's dialogue.
            if (member->is_object())
                for (const auto& [id, dialogue] : member->as_object()) ids.emplace_back(id);
            // A raid's attack is named by the number of one of the raid's three pictures, not by an ability.
            if (entry == "Raids" && std::string_view(key) == "abilityID" &&
                record.contains("damageMultiplier")) {
                // These numbers are compared with the three allowed texts and do not add to the
                // count of checked links.
                for (const auto& id : ids)
                    EXPECT_TRUE(id == "1" || id == "2" || id == "3")
                        << entry << ": raid attack \"" << id << "\"";
                // Leaves only this key; the record's other links are still looked up.
                continue;
            }
            for (const auto& id : ids) {
                // The pool of loot and the restriction of a place are optional; an empty one names nothing.
                if (id.empty() &&
                    (std::string_view(key).ends_with("PoolID") || std::string_view(key) == "allyRestriction"))
                    continue;
                // An empty id under any other key, such as "npcID", also gets this far and must
                // resolve like the rest.
                ++checked;
                EXPECT_TRUE(Has(book, id)) << entry << ": " << key << " = \"" << id << "\"";
            }
        }
        // The elements here are objects that carry the id in "setID", not plain ids, so the
        // table's lookup cannot read them.
        if (record.contains("setRefs"))
            for (const auto& set : record.at("setRefs").as_array())
                EXPECT_TRUE(Has("LootPools", Text(set.as_object(), "setID"))) << entry;
    });
    // A floor on the count, so that renamed members cannot empty the test unnoticed.
    EXPECT_GT(checked, 100);
}

TEST_F(SampleWorld, MapNodesLinkToWhatTheirKindNames) {
    // Checks one map: the node's kind selects the book, and "linkID" must be a record of it. For a
    // node of kind "Raid", for example, the id is looked up in "Raids".
    const auto check = [&](const object& map, const std::map<std::string, std::string>& bookOfKind) {
        for (const auto& node : map.at("nodes").as_array()) {
            const auto kind = Text(node.as_object(), "nodeType");
            // Stops at an unknown kind before at() below would throw on it. The return leaves only
            // this lambda, so the maps after this one are still checked.
            ASSERT_TRUE(bookOfKind.contains(kind)) << kind;
            EXPECT_TRUE(Has(bookOfKind.at(kind), Text(node.as_object(), "linkID")))
                << Text(node.as_object(), "linkID");
        }
    };
    // This book is itself one map with its nodes at the top, while provinces and territories hold
    // a map in each record.
    check(Book("World"), {{"Province", "Provinces"}, {"Raid", "Raids"}});
    for (const auto& [id, province] : Book("Provinces"))
        check(province.as_object(), {{"Territory", "Territories"}, {"Raid", "Raids"}});
    for (const auto& [id, territory] : Book("Territories"))
        check(territory.as_object(),
              {{"Town", "Towns"}, {"SoloInstance", "SoloInstances"}, {"GroupInstance", "GroupInstances"}});
    for (const auto book : {"SoloInstances", "GroupInstances", "GuildInstances"})
        for (const auto& [id, instance] : Book(book)) {
            const auto& map = instance.at("instanceMap").as_object();
            std::set<std::string> nodes;
            // All ids are gathered before any link is checked, since a node may lead to one that
            // stands later in the list.
            for (const auto& node : map.at("nodes").as_array())
                nodes.insert(Text(node.as_object(), "nodeID"));
            EXPECT_TRUE(nodes.contains(Text(map, "startNode"))) << id;
            EXPECT_TRUE(nodes.contains(Text(map, "bossNode"))) << id;
            for (const auto& node : map.at("nodes").as_array())
                for (const auto& next : node.at("nextNodes").as_array())
                    EXPECT_TRUE(nodes.contains(std::string(next.as_string()))) << id;
        }
    // A character's dialogues are filed under the character's own id, so each id of this book
    // needs a record in "Dialogues" too.
    for (const auto& [id, npc] : Book("NPCs")) {
        std::set<std::string> titles;
        for (const auto& dialogue : world.Record("Dialogues", id)->at("dialogues").as_array())
            titles.insert(Text(dialogue.as_object(), "title"));
        // Finds links by the ending of the member's name at any depth of the character's record.
        // Each text found must be the title of one of that same character's dialogues; a title
        // from another character does not count.
        Walk(npc, [&](const object& record) {
            for (const auto& [key, link] : record)
                if (std::string_view(key).ends_with("Link") && link.is_string())
                    EXPECT_TRUE(titles.contains(std::string(link.as_string()))) << id << " " << key;
        });
    }
}

TEST_F(SampleWorld, EveryDialogueNodeNamesTheNPCWhoSpeaksIt) {
    // The node's "tags" text is looked up as a whole, so it must be a single character's id with
    // nothing added.
    for (const auto& [id, dialogue] : Book("Dialogues"))
        for (const auto& node : dialogue.at("dialogues").as_array())
            EXPECT_TRUE(Has("NPCs", Text(node.as_object(), "tags")))
                << id << " " << Text(node.as_object(), "title") << " names no speaker of the NPC book";
}

TEST_F(SampleWorld, AbilitiesUseEveryEffectBuffAndTargetingKind) {
    std::set<std::string> tags, buffs;
    // Walk takes a value, so the book is copied into a temporary that ends with this statement.
    // The visitor therefore keeps strings and no pointers into what it visits.
    Walk(Book("Abilities"), [&](const object& record) {
        tags.insert(Text(record, "__serializedType"));
        if (Text(record, "__serializedType") == "BuffEffectData") buffs.insert(Text(record, "buffType"));
        // Modifiers are told apart by other members than "__serializedType". Their kinds go into
        // the same set, so that one list below can ask for all of them.
        if (record.contains("statMod")) tags.insert(Text(record.at("statMod").as_object(), "type"));
        if (record.contains("damageMod")) tags.insert(Text(record.at("damageMod").as_object(), "modType"));
    });
    // Each listed kind must occur, but further kinds are tolerated.
    for (const auto kind :
         {"TargetedEffectsData", "MovementComponentData", "RandomTargetingData", "SelfTargetingData",
          "ShapeTargetingData", "TeamTargetingData", "HealEffectData", "MagicDamageEffectData",
          "PhysicalDamageEffectData", "MoveEffectData", "BuffEffectData", "ConditionalEffectData",
          "AddStatModifier", "MultiplyStatModifier", "Attacker", "Defender"})
        EXPECT_TRUE(tags.contains(kind)) << kind;
    // Unlike the list above, this is an exact comparison: a buff type that is new to the abilities
    // fails until it is added here.
    EXPECT_EQ(buffs, (std::set<std::string>{"Stun", "Taunt", "Heal", "Stat", "MagicDamage", "PhysicalDamage",
                                            "DamageMod", "VsX"}));
    std::set<std::string> slots;
    for (const auto& [id, equipment] : Book("Equipment"))
        slots.insert(Text(equipment.as_object(), "equipmentSlotType"));
    // Counts distinct slot types, so two pieces for the same slot count once.
    EXPECT_EQ(slots.size(), 12u);
}

TEST_F(SampleWorld, ANewPlayerOwnsAFullFavouriteFormationAndWearsWhatItHolds) {
    std::set<std::string> allies, equipment;
    const object* formation = nullptr;
    for (const auto& item : world.NewPlayer().at("items").as_array()) {
        const auto& entry = item.as_object();
        if (Text(entry, "itemType") == "Ally") allies.insert(Text(entry, "itemID"));
        if (Text(entry, "itemType") == "Equipment") equipment.insert(Text(entry, "itemID"));
        // Keeps the first formation of the list; later ones are not looked at.
        if (Text(entry, "itemType") == "Formation" && !formation) formation = &entry;
    }
    // Must stop the test here, because the pointer is dereferenced from the next line on.
    ASSERT_TRUE(formation);
    const auto& state = formation->at("state").as_object();
    EXPECT_TRUE(state.at("favorite").as_bool());
    // Full means one ally for each element of "restrictions" in the formation's own record: with
    // five restrictions, five allies.
    EXPECT_EQ(state.at("allies").as_array().size(),
              world.Item("Formation", Text(*formation, "itemID"))->at("restrictions").as_array().size());
    for (const auto& ally : state.at("allies").as_array())
        EXPECT_TRUE(allies.contains(std::string(ally.as_string())));
    // Maps a slot type to the id of the item worn there. The item must be among those the player
    // owns, and its record must name that same slot.
    for (const auto& [slot, id] : world.NewPlayer().at("character").at("equipmentSlots").as_object()) {
        EXPECT_TRUE(equipment.contains(std::string(id.as_string()))) << slot;
        EXPECT_EQ(Text(*world.Item("Equipment", id.as_string()), "equipmentSlotType"), slot);
    }
    EXPECT_EQ(world.NewPlayer().at("tutorial").at("highestGuidedTutorial").as_string(), "Instance");
}

TEST_F(SampleWorld, EveryAllyTrainsThroughEveryRankAndANewPlayerHoldsWhatTheFirstCostsEachOwnedAlly) {
    const auto& rule = *world.Record("Rules", "train_rank");
    const auto& ranks = rule.at("ranks").as_array();
    // The rule states its number of ranks twice, as "maxRank" and as the length of the list; the
    // two must change together.
    ASSERT_EQ(rule.at("maxRank").to_number<std::size_t>(), ranks.size());
    for (const auto& [id, ally] : Book("Allies")) {
        // Position 0 is the rank an ally starts at, so a ladder of n ranks has n + 1 records.
        EXPECT_EQ(ally.at("trainingRankProgression").as_array().size(), ranks.size() + 1) << id;
        // A class seal's id is the class name in lower case, so a new class needs a seal filed
        // that way.
        const auto seal = Lower(Text(ally.as_object(), "fighterClass"));
        // Every class has its seal, held or not, so that each ally's training shows what it takes.
        ASSERT_TRUE(Has("Seals", seal)) << id << ": " << seal;
        EXPECT_EQ(Text(*world.Item("Seal", seal), "sealType"), "Class") << seal;
    }
    // The two lists are offset by one: the cost at position 0 here belongs to the ally's record at
    // position 1, because the ally's list also has the starting rank.
    const auto& first = ranks.at(0).at("cost").as_object();
    const auto held = [&](std::string_view type, const std::string& id) {
        return Quantity(world.NewPlayer(), type, id);
    };
    int owned = 0;
    for (const auto& item : world.NewPlayer().at("items").as_array()) {
        if (Text(item.as_object(), "itemType") != "Ally") continue;
        ++owned;
        const auto id = Text(item.as_object(), "itemID");
        const auto& ally = *world.Item("Ally", id);
        const auto& record = ally.at("trainingRankProgression").at(1).as_object();
        // Pairs each seal with the name of its cost. A cost of 3 asks for at least 3 seals, while
        // a cost of 0 still asks for 1. Each ally is checked by itself, so costs are not added up
        // for allies that share a seal.
        const struct {
            std::string seal;
            const char* cost;
        } seals[] = {{Lower(Text(ally, "fighterClass")), "classSealCost"},
                     {Text(record, "lesserSealID"), "lesserSealCost"},
                     {Text(record, "greaterSealID"), "greaterSealCost"}};
        // The profile wants one of each seal that it shows, even of a seal that the rank does not take.
        for (const auto& [seal, cost] : seals)
            EXPECT_GE(held("Seal", seal), std::max<std::int64_t>(1, first.at(cost).to_number<std::int64_t>()))
                << id << ": " << seal;
    }
    // Pins the number of allies and also shows that the loop above had something to check.
    EXPECT_EQ(owned, 4);
    // Enough gold for one first training, not for one of each owned ally.
    EXPECT_GE(held("Currency", "gold"), first.at("goldCost").to_number<std::int64_t>());
}

TEST_F(SampleWorld, EachTestStartHoldsTheNewPlayersItemsButForTheOneItIsFor) {
    const auto& shardCosts = world.Record("Rules", "shard_rank")->at("ranks").as_array();
    // The quantity is what the player of that start must hold. The shard count is read from the
    // rule, so it follows a change of the cost, while the others are fixed numbers.
    const struct {
        const char* start;
        const char* itemType;
        const char* itemID;
        std::int64_t quantity;
    } starts[] = {{"no-gold", "Currency", "gold", 0},
                  // Brannoc starts at shard rank 1; the next one is within reach.
                  {"brannoc-shards", "Shard", "brannoc",
                   shardCosts.at(1).at("cost").at("shardCost").to_number<std::int64_t>()},
                  // Stamina below its cap, so that a draught can be drunk at once.
                  {"spent-stamina", "Resource", "stamina", 20}};
    for (const auto& [start, itemType, itemID, quantity] : starts) {
        const World started(testing::SampleWorld(), start);
        EXPECT_EQ(Quantity(started.NewPlayer(), itemType, itemID), quantity) << start;
        // If the new player already held this quantity, the start would make no difference.
        EXPECT_NE(Quantity(world.NewPlayer(), itemType, itemID), quantity) << start;
        // A copy of the new player's list in which only the one quantity is replaced. Comparing
        // whole lists shows that nothing else differs, the order included. The item must stay
        // listed even at 0: "no-gold" keeps its gold entry with quantity 0.
        auto expected = world.NewPlayer().at("items").as_array();
        for (auto& item : expected)
            if (Text(item.as_object(), "itemType") == itemType && Text(item.as_object(), "itemID") == itemID)
                item.as_object()["quantity"] = quantity;
        EXPECT_EQ(started.NewPlayer().at("items"), value(expected)) << start;
        EXPECT_EQ(started.NewPlayer().at("character"), world.NewPlayer().at("character")) << start;
    }
}

TEST_F(SampleWorld, EachStartWithARunUnderWayHoldsTheBooksOwnAbilitiesAndBuffsForItsParty) {
    // A run keeps its own copy of what its party fights with, made from the books when it began: a start
    // that holds a run must keep up with the books, or its battles are fought with abilities of old.
    int runs = 0;
    // Goes through the folder, not a list of names, so a start added later is checked as well.
    for (const auto& file : std::filesystem::directory_iterator(testing::SampleWorld() / "starts")) {
        const auto start = file.path().stem().string();
        const World started(testing::SampleWorld(), start);
        const auto& player = started.NewPlayer();
        const auto* instances = player.if_contains("instances");
        // Starts without instances, or with instances but no current run, have nothing to compare
        // and are passed over.
        if (!instances) continue;
        for (const auto& [contentID, record] : instances->at("solo").as_object()) {
            const auto* run = record.as_object().if_contains("currentRun");
            if (!run) continue;
            ++runs;
            const auto& state = run->as_object();
            EXPECT_TRUE(Has("SoloInstances", contentID)) << start;
            // The run's copy must equal the character's present abilities, so changing the one in
            // a start means changing the other.
            EXPECT_EQ(state.at("playerAbilities"), player.at("character").at("playerAbilities")) << start;
            const auto formationID = Text(state, "formationID");
            // Exactly 1 is expected: the party's formation must be owned, and an id that is not in
            // the items gives 0.
            EXPECT_EQ(Quantity(player, "Formation", formationID), 1) << start << ": " << formationID;
            for (const auto& ally : state.at("allies").as_array()) {
                const auto allyID = Text(ally.as_object(), "allyID");
                EXPECT_EQ(Quantity(player, "Ally", allyID), 1) << start << ": " << allyID;
                for (const auto& ability : ally.at("abilities").as_array()) {
                    const auto* book = world.Record("Abilities", Text(ability.as_object(), "abilityID"));
                    ASSERT_NE(book, nullptr) << start << ": " << allyID;
                    // Compares the whole record, not just its id, so editing an ability in the
                    // book fails here until the start's copy is updated.
                    EXPECT_EQ(ability, value(*book)) << start << ": " << allyID;
                }
            }
            // Rebuilds the expected buffs by keeping only the formation's effects of this kind, in
            // book order. The run's list must have the same order, and effects of other kinds must
            // not appear in it.
            boost::json::array buffs;
            for (const auto& effect : world.Item("Formation", formationID)->at("effects").as_array())
                if (Text(effect.as_object(), "__serializedType") == "BuffEffectData") buffs.push_back(effect);
            EXPECT_EQ(state.at("formationBuffs"), value(buffs)) << start;
        }
    }
    // Without this the test would pass when no start held a run, having compared nothing.
    EXPECT_GT(runs, 0) << "no start holds a run under way";
}

TEST_F(SampleWorld, TheCharacterStepStartKeepsTheNewPlayerButLeavesTheHeroToBeShaped) {
    const World shaped(testing::SampleWorld(), "character-step");
    const auto& player = shaped.NewPlayer();
    // The fixture's new player is already at "Instance", so this step must come from the start's
    // own file.
    EXPECT_EQ(player.at("tutorial").at("highestGuidedTutorial").as_string(), "Battle");
    EXPECT_EQ(player.at("character").at("pronoun").as_string(), "None");
    // What the start does not name stays as the new-player file has it, inside objects too.
    EXPECT_EQ(player.at("items"), world.NewPlayer().at("items"));
    EXPECT_EQ(player.at("character").at("equipmentSlots"),
              world.NewPlayer().at("character").at("equipmentSlots"));
    EXPECT_EQ(player.at("character").at("level"), world.NewPlayer().at("character").at("level"));
}

// The guided tutorial names its quest and its instance; Anton offers the one, the other is a short path.
TEST_F(SampleWorld, TheTutorialsQuestIsAntonsAndLeadsThroughItsInstanceToItsBoss) {
    const auto* quest = world.Record("Quests", "wolves_in_the_woods");
    ASSERT_NE(quest, nullptr);
    // Only the first criterion is looked at, so its position in the list matters.
    const auto& first = quest->at("unlockCriterias").as_array().at(0).as_object();
    EXPECT_EQ(Text(first, "__serializedType"), "AutoQuestCriteriaData");
    EXPECT_TRUE(first.at("isTutorial").as_bool())
        << "the first automatic condition marks the tutorial's quest";
    EXPECT_EQ(Text(quest->at("startCriteria").as_object(), "npcID"), "anton");
    EXPECT_EQ(Text(quest->at("endCriteria").as_object(), "npcID"), "anton");
    EXPECT_EQ(Text(*quest, "questInstanceID"), "p1_t1_a2");
    ASSERT_NE(world.Record("NPCs", "anton"), nullptr);
    EXPECT_TRUE(world.Record("NPCs", "anton")->at("quests").as_object().contains("wolves_in_the_woods"));

    const auto* instance = world.Record("SoloInstances", "p1_t1_a2");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Text(*instance, "territoryID"), "hollowfen");
    const auto& map = instance->at("instanceMap").as_object();
    // Holds pointers into the world's own record, which stays alive as long as the fixture.
    std::map<std::string, const object*> nodes;
    for (const auto& node : map.at("nodes").as_array())
        nodes[Text(node.as_object(), "nodeID")] = &node.as_object();
    // Must come before the lookups below: operator[] on the map would add a null pointer for a
    // missing id, and that would then be dereferenced.
    for (const auto* id : {"start", "1", "2", "boss"}) ASSERT_TRUE(nodes.contains(id)) << id;
    EXPECT_EQ(Text(map, "bossNode"), "boss");
    EXPECT_FALSE(nodes["2"]->at("earnedLoot").as_array().empty())
        << "the loot that the chest is explained by";
    // Ties the quest's end to the boss: the battle that completes the quest is the one at the boss
    // node.
    EXPECT_EQ(Text(quest->at("completionCriteria").as_object(), "battleID"),
              Text(*nodes["boss"], "battleID"));
    for (const auto* id : {"1", "boss"}) EXPECT_NE(world.Battle(Text(*nodes[id], "battleID")), nullptr) << id;

    // Anton's "A Full Purse" waits for 2,000 gold and a new player holds 1,500: the tutorial gives less
    // than the 500 between, so that it does not finish that quest by itself.
    std::int64_t gold = 0;
    // Sums the gold of the quest's rewards and of the first completion; other items are ignored.
    for (const auto& rewards : {quest->at("rewards"), instance->at("firstTimeRewards")})
        for (const auto& reward : rewards.as_array())
            if (Text(reward.at("item").as_object(), "itemID") == "gold")
                gold += reward.at("quantity").to_number<std::int64_t>();
    // Adds the loot of every node, whether or not a path visits it, so the sum is the most that
    // the nodes can give.
    for (const auto& [id, node] : nodes)
        for (const auto& loot : node->at("earnedLoot").as_array())
            if (Text(loot.at("item").as_object(), "itemID") == "gold")
                gold += loot.at("quantity").to_number<std::int64_t>();
    // A sum of 0 would mean that no gold was found, and the limit below would hold for no reason.
    EXPECT_GT(gold, 0);
    // Strictly less: 1,500 and 499 make 1,999, while 500 would reach the 2,000 exactly.
    EXPECT_LT(gold, 500);

    // The player past the tutorial has its quest looted, so that Anton offers it only in the tutorial.
    bool looted = false;
    // The phase is read only for the quest with this id, as && stops at the first false part.
    for (const auto& state : world.NewPlayer().at("quests").as_array())
        looted |=
            Text(state.as_object(), "questID") == "wolves_in_the_woods" && state.at("phase").as_int64() == 5;
    EXPECT_TRUE(looted);
    const World launch(testing::SampleWorld(), "first-launch");
    EXPECT_EQ(launch.NewPlayer().at("tutorial").at("highestGuidedTutorial").as_string(), "None");
    // With no quest state at all, the tutorial's quest is not yet looted in this start.
    EXPECT_TRUE(launch.NewPlayer().at("quests").as_array().empty());
}

TEST_F(SampleWorld, RefusesAStartThatIsMissingOrWhoseNameCouldLeaveTheStartsFolder) {
    // The first name is well formed but has no file; the others are refused for their form. An
    // absolute path matters because joining it to a folder with std::filesystem replaces the
    // folder. "Character-Step" differs from a real start only in case, which some file systems
    // ignore.
    for (const auto* start : {"no-such-start", "../new-player", "/etc/passwd", "Character-Step", ".hidden"})
        EXPECT_THROW(World(testing::SampleWorld(), start), std::runtime_error) << start;
}

}  // namespace
}  // namespace corvel::standin
