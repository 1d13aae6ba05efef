/*
 * Builds and edits the JSON of instances: the solo records inside a player's state, and the runs
 * played through a map. NewRun turns a formation into a run that stands on the map's start node,
 * and Travel moves it from node to node, charging a resource and granting loot. Many helpers
 * return references or pointers into the JSON they were given, so edits happen in place, and a
 * changed player must be marked for GameEndpoints::Client to save it. NewRun and Travel make their
 * refusals before they change anything.
 */
#include "game/InstanceRuns.h"

#include <fmt/format.h>

#include <boost/json.hpp>
#include <deque>
#include <map>
#include <random>

#include "foundation/binary/VarnObject.h"
#include "game/CommandTable.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

// Guarantees that "instances" and its "solo" member are objects, whatever was there before. It
// does not mark the player as changed, so a mere lookup that adds the empty containers causes no
// save.
boost::json::object& Instances(Player& player) {
    auto& object = ObjectMember(player.State(), "instances");
    ObjectMember(object, "solo");
    return object;
}

// A missing member or one of another kind reads as an empty list, so callers can loop without
// testing. The static array lives on after the call, which makes returning a reference to it
// possible.
const boost::json::array& ArrayOf(const boost::json::object& object, std::string_view key) {
    static const boost::json::array EMPTY;
    const auto* value = object.if_contains(key);
    return value && value->is_array() ? value->as_array() : EMPTY;
}

bool Contains(const boost::json::array& list, std::string_view id) {
    for (const auto& entry : list)
        if (entry.is_string() && entry.as_string() == id) return true;
    return false;
}

void AddOnce(boost::json::object& run, std::string_view key, std::string_view id) {
    auto& list = ArrayMember(run, key);
    if (!Contains(list, id)) list.emplace_back(id);
}

/// The fewest-steps path from one node to another, both ends included; empty when none leads there.
std::vector<std::string> FindPath(const boost::json::object& content, std::string_view from,
                                  std::string_view to) {
    // Serves both as the set of nodes seen and as the way back. For A to B to C it holds A from
    // "", B from A and C from B; the walk back from C ends at the empty text, and inserting at the
    // front gives A, B, C. An empty node id would therefore cut the walk short.
    std::map<std::string, std::string, std::less<>> cameFrom;
    std::deque<std::string> pending{std::string(from)};
    cameFrom.emplace(std::string(from), std::string());
    while (!pending.empty()) {
        const std::string at = pending.front();
        pending.pop_front();
        if (at == to) break;
        const auto* node = FindNode(content, at);
        if (!node) continue;
        for (const auto& next : ArrayOf(*node, "nextNodes")) {
            if (!next.is_string()) continue;
            const std::string id(next.as_string());
            // Links to nodes the map does not define are ignored. A node seen before is not queued
            // again, which ends cycles and keeps the first way found, the one with the fewest
            // steps.
            if (!FindNode(content, id) || cameFrom.contains(id)) continue;
            cameFrom.emplace(id, at);
            pending.push_back(id);
        }
    }
    if (!cameFrom.contains(to)) return {};
    std::vector<std::string> path;
    for (std::string at(to); !at.empty(); at = cameFrom.at(at)) path.insert(path.begin(), at);
    return path;
}

}  // namespace

// A missing key is added with a null value. Adding further keys to the same object may move its
// members, so do not hold the reference across such an insertion.
boost::json::value& Member(boost::json::object& object, std::string_view key) {
    if (auto* value = object.if_contains(key)) return *value;
    return object[key];
}

// Any value that is not an object, including the null Member has just added, is replaced by an
// empty object and lost.
boost::json::object& ObjectMember(boost::json::object& object, std::string_view key) {
    auto& value = Member(object, key);
    if (!value.is_object()) value.emplace_object();
    return value.as_object();
}

boost::json::array& ArrayMember(boost::json::object& object, std::string_view key) {
    auto& value = Member(object, key);
    if (!value.is_array()) value.emplace_array();
    return value.as_array();
}

InstanceReference ReadInstanceReference(const VarnObject& parameters) {
    const auto json = GetJson(parameters, "instref");
    if (!json || !json->is_object())
        throw CommandError(ErrorCodes::BAD_REQUEST, "The request lacks \"instref\".");
    // Only the id is checked below; a caller that depends on the type must test it itself.
    InstanceReference reference{std::string(JsonText(json->as_object(), "instanceType")),
                                std::string(JsonText(json->as_object(), "mongoID"))};
    if (reference.id.empty())
        throw CommandError(ErrorCodes::BAD_REQUEST, "The instance reference has no id.");
    return reference;
}

boost::json::object ToJson(const InstanceReference& reference) {
    return {{"instanceType", reference.type}, {"mongoID", reference.id}};
}

// Joins the time in hexadecimal, the character's id and a counter kept in the player's state. The
// counter tells apart ids made in the same millisecond: the first two end in 0001 and 0002.
std::string NewInstanceID(Player& player) {
    auto& instances = Instances(player);
    const auto count = JsonInt(instances, "made") + 1;
    Member(instances, "made") = count;
    player.MarkChanged();
    return fmt::format("{:x}{}{:04x}", player.NowMs(), JsonText(player.Character(), "_id"), count);
}

boost::json::object& SoloRecord(Player& player, std::string_view contentID) {
    auto& solo = ObjectMember(Instances(player), "solo");
    auto& record = Member(solo, contentID);
    // A new contentID arrives here as the null that Member added. Later calls skip this block, so
    // the record keeps its id.
    if (!record.is_object()) {
        const auto id = NewInstanceID(player);
        record = boost::json::object{{"_id", id},
                                     {"summonerCharID", JsonText(player.Character(), "_id")},
                                     {"contentID", contentID},
                                     {"nodeCompletionCounters", boost::json::object()}};
        player.MarkChanged();
    }
    return record.as_object();
}

// Records are keyed by contentID, so finding one by its instance id takes a scan.
boost::json::object* FindSoloRecord(Player& player, std::string_view id) {
    for (auto& [content, record] : ObjectMember(Instances(player), "solo"))
        if (record.is_object() && JsonText(record.as_object(), "_id") == id) return &record.as_object();
    return nullptr;
}

// Works on a copy, so the type name reaches the answer but not the saved record. It is put in
// first, and as the JSON object keeps insertion order it also leads the serialised text.
boost::json::object SoloStateAnswer(const boost::json::object& record) {
    boost::json::object state{{"__serializedType", "SoloInstanceStateData"}};
    for (const auto& [key, value] : record) state[key] = value;
    return state;
}

std::int64_t AllyMaxHealth(const World& world, std::string_view allyID, std::int64_t level) {
    const auto* content = world.Item("Ally", allyID);
    const auto* stats = content ? content->if_contains("baseStats") : nullptr;
    // Without content or base stats the health is 0, and IsPartyDead counts an ally with 0 as
    // fallen.
    if (!stats || !stats->is_object()) return 0;
    const auto base = JsonInt(stats->as_object(), "baseHealth");
    if (level < 2) return base;
    // Single precision, as the client scales a base stat to a level.
    const float value = static_cast<float>(base);
    // Each level above the first adds 2 percent of the base, and the cast cuts off any fraction. A
    // base of 1000 at level 11 gives 1000 + 1000 × 0.02 × 10 = 1200.
    return static_cast<std::int64_t>(value + value * 0.02f * static_cast<float>(level - 1));
}

boost::json::object NewRun(Player& player, const boost::json::object& content, std::string_view formationID) {
    const auto* formation = player.FindItem("Formation", formationID);
    if (!formation || JsonInt(*formation, "quantity") < 1)
        throw CommandError(ErrorCodes::NOT_FOUND, "You have no such formation.");
    const auto& world = player.Content();
    boost::json::array allies;
    for (const auto& id : ArrayOf(*formation, "allies")) {
        if (!id.is_string()) continue;
        const auto* held = player.FindItem("Ally", id.as_string());
        // One ally that is not held, or that the content does not know, refuses the whole run
        // rather than shrinking the party. Only local values exist so far, so the throw leaves the
        // player untouched.
        if (!held || JsonInt(*held, "quantity") < 1 || !world.Item("Ally", id.as_string()))
            throw CommandError(ErrorCodes::NOT_FOUND, "The formation holds an ally you do not have.");
        boost::json::array abilities;
        // The full ability records are copied into the run; an ability without a record is left
        // out silently.
        for (const auto& ability : ArrayOf(*held, "abilities"))
            if (ability.is_string())
                if (const auto* record = world.Record("Abilities", ability.as_string()))
                    abilities.push_back(*record);
        const auto level = std::max<std::int64_t>(1, JsonInt(*held, "level"));
        const auto health = AllyMaxHealth(world, id.as_string(), level);
        allies.push_back(boost::json::object{{"fighterID", id.as_string()},
                                             {"allyID", id.as_string()},
                                             {"level", level},
                                             {"currentHealth", health},
                                             {"maxHealth", health},
                                             {"abilities", std::move(abilities)}});
    }
    if (allies.empty()) throw CommandError(ErrorCodes::NOT_POSSIBLE, "The formation holds no allies.");
    boost::json::array buffs;
    if (const auto* record = world.Item("Formation", formationID))
        for (const auto& effect : ArrayOf(*record, "effects"))
            if (effect.is_object() && JsonText(effect.as_object(), "__serializedType") == "BuffEffectData")
                buffs.push_back(effect);
    // Both at and as_object throw when the content has no map object, so the caller must pass
    // content that has one.
    const auto& map = content.at("instanceMap").as_object();
    // The start node is listed as travelled but not as completed, so Travel puts it to its
    // completed test before the party may leave.
    const std::string start(JsonText(map, "startNode"));
    return {{"playerAbilities", ArrayOf(player.Character(), "playerAbilities")},
            {"allies", std::move(allies)},
            {"formationID", formationID},
            {"formationBuffs", std::move(buffs)},
            {"completedNodes", boost::json::array()},
            {"traveledNodes", boost::json::array{boost::json::value(start)}},
            {"currentNode", start},
            {"lootGained", boost::json::array()}};
}

// The pointer leads into the content and is null for an unknown node or a content without a map.
const boost::json::object* FindNode(const boost::json::object& content, std::string_view nodeID) {
    const auto* map = content.if_contains("instanceMap");
    if (!map || !map->is_object()) return nullptr;
    for (const auto& node : ArrayOf(map->as_object(), "nodes"))
        if (node.is_object() && JsonText(node.as_object(), "nodeID") == nodeID) return &node.as_object();
    return nullptr;
}

// Travel stops at an unfinished node of these types and does not complete it on arrival; every
// other type is completed by entering it.
bool IsBattleNode(std::string_view type) {
    return type == "Fight" || type == "GroupFight" || type == "Ambush" || type == "GroupAmbush";
}

boost::json::array Travel(Player& player, boost::json::object& run, const boost::json::object& content,
                          std::string_view target, std::string_view resource,
                          const CompletedTest& completed) {
    if (!FindNode(content, target)) throw CommandError(ErrorCodes::NOT_FOUND, "No such node.");
    if (IsPartyDead(run)) throw CommandError(ErrorCodes::NOT_POSSIBLE, "Your party has fallen.");
    const std::string from(JsonText(run, "currentNode"));
    // The caller's test decides what counts as finished; the run's own "completedNodes" list is
    // not read here.
    if (!completed(from)) throw CommandError(ErrorCodes::NOT_POSSIBLE, "Finish the node you stand on first.");
    const auto path = FindPath(content, from, target);
    // A single entry means that the party already stands on the target, and an empty path that no
    // links lead there.
    if (path.size() < 2)
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "That node cannot be reached from here.");

    // Walk first, to know where the party stops and what the walk costs, then charge it all at once.
    std::vector<const boost::json::object*> entered;
    std::int64_t price = 0;
    // Starts at 1 because the first entry is the node the party stands on, which is not charged
    // again. The later entries are known to exist, as FindPath takes in only nodes that FindNode
    // finds, so the pointer below is not null.
    for (std::size_t i = 1; i < path.size(); ++i) {
        const auto* node = FindNode(content, path[i]);
        entered.push_back(node);
        price += JsonInt(*node, "cost");
        // The walk ends on the first unfinished battle node, even short of the target, and what
        // lies beyond costs nothing. On a path to B (cost 2), battle C (cost 3) and D (cost 4),
        // the party stops at C and pays 5.
        if (IsBattleNode(JsonText(*node, "nodeType")) && !completed(path[i])) break;
    }
    // The whole price is compared before anything is taken, so a refusal leaves both the run and
    // the resource as they were.
    if (player.Quantity("Resource", resource) < price)
        throw CommandError(InstanceErrors::OUT_OF_RESOURCE, "Not enough " + std::string(resource) + ".");
    if (price > 0) player.Add("Resource", resource, -price);

    boost::json::array results;
    for (const auto* node : entered) {
        const std::string id(JsonText(*node, "nodeID"));
        AddOnce(run, "traveledNodes", id);
        boost::json::object step{{"nodeID", id}};
        // Loot is granted only while the test calls the node unfinished. The test must therefore
        // answer true for a node added to "completedNodes", or walking through it again would pay
        // once more.
        if (!IsBattleNode(JsonText(*node, "nodeType")) && !completed(id)) {
            AddOnce(run, "completedNodes", id);
            auto loot = GiveItems(player, ArrayOf(*node, "earnedLoot"));
            auto& gained = ArrayMember(run, "lootGained");
            for (const auto& item : loot) gained.push_back(item);
            if (!loot.empty()) step["gainedLoot"] = std::move(loot);
        }
        results.push_back(std::move(step));
    }
    // The list has at least one node: the path holds two or more entries, and the loop adds a node
    // before it can break.
    Member(run, "currentNode") = JsonText(*entered.back(), "nodeID");
    player.MarkChanged();
    return results;
}

boost::json::array GiveItems(Player& player, const boost::json::array& items) {
    boost::json::array given;
    for (const auto& entry : items) {
        if (!entry.is_object()) continue;
        const auto* item = entry.as_object().if_contains("item");
        if (!item || !item->is_object()) continue;
        const auto type = JsonText(item->as_object(), "itemType");
        const auto id = JsonText(item->as_object(), "itemID");
        const auto quantity = JsonInt(entry.as_object(), "quantity");
        // Skipped entries are left out of the returned list too, so it names just what the player
        // was given. Without the quantity test a negative amount would be passed to Add and a zero
        // one reported as loot.
        if (quantity <= 0 || !player.Content().Item(type, id)) continue;
        player.Add(type, id, quantity);
        given.push_back(boost::json::object{{"item", *item}, {"quantity", quantity}});
    }
    return given;
}

boost::json::array RollLootPool(Player& player, std::string_view poolID, std::string_view salt) {
    const auto* pool = poolID.empty() ? nullptr : player.Content().Record("LootPools", poolID);
    if (!pool) return {};
    const auto& entries = ArrayOf(*pool, "itemRefs");
    std::int64_t total = 0;
    // Negative weights count as 0 here and in the loop below. Both must treat them alike, or the
    // pick would no longer match the total.
    for (const auto& entry : entries)
        if (entry.is_object()) total += std::max<std::int64_t>(0, JsonInt(entry.as_object(), "weight"));
    if (total <= 0) return {};
    // The seed depends only on the player's time and the salt, so two rolls on one pool at the
    // same moment need different salts to be able to differ.
    std::mt19937_64 random(static_cast<std::uint64_t>(player.NowMs()) ^ std::hash<std::string_view>{}(salt));
    auto pick = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(total));
    for (const auto& entry : entries) {
        if (!entry.is_object()) continue;
        // With weights 5, 0 and 3 the total is 8 and the pick lies from 0 to 7. A pick of 6
        // becomes 1, stays 1, then falls to -2 and takes the third entry; 0 to 4 take the first,
        // and the entry of weight 0 is never chosen.
        pick -= std::max<std::int64_t>(0, JsonInt(entry.as_object(), "weight"));
        // The list comes back empty when GiveItems skips the chosen entry; no second entry is
        // tried.
        if (pick < 0) return GiveItems(player, boost::json::array{entry});
    }
    return {};
}

// A run with no allies, or without the list, counts as dead, so Travel refuses it.
bool IsPartyDead(const boost::json::object& run) {
    for (const auto& ally : ArrayOf(run, "allies"))
        if (ally.is_object() && JsonInt(ally.as_object(), "currentHealth") > 0) return false;
    return true;
}

// The pointer leads into the run, so changes through it are changes to the run. It must not be
// kept once the list of allies grows or is replaced.
boost::json::object* FindRunAlly(boost::json::object& run, std::string_view allyID) {
    auto* allies = run.if_contains("allies");
    if (!allies || !allies->is_array()) return nullptr;
    for (auto& ally : allies->as_array())
        if (ally.is_object() && JsonText(ally.as_object(), "allyID") == allyID) return &ally.as_object();
    return nullptr;
}

}  // namespace corvel::standin
