#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/binary/VarnObject.h"

namespace corvel::standin {

class Player;
class World;

/// The server's codes for a cost that cannot be paid and for a player who is not in the instance.
namespace InstanceErrors {
inline constexpr std::int16_t OUT_OF_RESOURCE = 9;
inline constexpr std::int16_t NOT_IN_INSTANCE = 12;
}  // namespace InstanceErrors

/// The value under the key, made (null) when missing. Unlike boost::json's operator[], which makes room
/// before it looks and so may move every other value of the object, it leaves references to the
/// object's other values intact whenever the key is already there.
boost::json::value& Member(boost::json::object& object, std::string_view key);
/// The object or array under the key, made empty when missing or of another kind.
boost::json::object& ObjectMember(boost::json::object& object, std::string_view key);
boost::json::array& ArrayMember(boost::json::object& object, std::string_view key);

/// An instance reference as the client writes it: {"instanceType": "Solo", "mongoID": "..."}.
struct InstanceReference {
    std::string type;
    std::string id;
};
/// Reads "instref"; a missing or malformed one throws BAD_REQUEST.
InstanceReference ReadInstanceReference(const VarnObject& parameters);
boost::json::object ToJson(const InstanceReference& reference);

/// A fresh id for a live instance, unique on this server.
std::string NewInstanceID(Player& player);

/// The player's record of a solo instance in the client's state form, made on first use:
/// {"_id", "summonerCharID", "contentID", "nodeCompletionCounters", "currentRun" when a run is active}.
boost::json::object& SoloRecord(Player& player, std::string_view contentID);
/// The solo record with the server id; none when the player has no such instance.
boost::json::object* FindSoloRecord(Player& player, std::string_view id);
/// The record as "insts" carries it, with its type tag.
boost::json::object SoloStateAnswer(const boost::json::object& record);

/// A new run: the formation's allies at full health with their abilities, the hero's abilities, the
/// formation's buffs, standing on the start node. Throws NOT_FOUND for a formation or ally not held.
boost::json::object NewRun(Player& player, const boost::json::object& content, std::string_view formationID);

/// An ally's maximum health at its level, as the client scales a base stat.
std::int64_t AllyMaxHealth(const World& world, std::string_view allyID, std::int64_t level);

/// The node of the map with the id, or none.
const boost::json::object* FindNode(const boost::json::object& content, std::string_view nodeID);
bool IsBattleNode(std::string_view nodeType);

/// Whether a node counts as completed for the run's travel.
using CompletedTest = std::function<bool(std::string_view nodeID)>;

/// Moves the run towards the node along the fewest steps: every node entered costs its price in the
/// resource, a node that is not a battle is completed and pays out its loot on entry, and the walk
/// stops on the first battle node that is not completed. Answers the path as "instrt" lists it. A target
/// that cannot be reached throws NOT_POSSIBLE; a price that cannot be paid throws OUT_OF_RESOURCE and
/// changes nothing.
boost::json::array Travel(Player& player, boost::json::object& run, const boost::json::object& content,
                          std::string_view target, std::string_view resource, const CompletedTest& completed);

/// Adds the items ({"item": {...}, "quantity"}) to the player; items the world does not know are passed
/// over. Answers the items given.
boost::json::array GiveItems(Player& player, const boost::json::array& items);
/// One weighted pick from a loot pool; empty for an unknown pool. The pick is fixed by the server clock,
/// so that tests can know it.
boost::json::array RollLootPool(Player& player, std::string_view poolID, std::string_view salt);

/// Whether every ally of the run has fallen; such a party can neither travel nor fight.
bool IsPartyDead(const boost::json::object& run);

/// The run's ally with the content id, or none.
boost::json::object* FindRunAlly(boost::json::object& run, std::string_view allyID);

}  // namespace corvel::standin
