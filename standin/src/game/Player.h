#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::standin {

class World;

/// An answer that the client shows as a game error: "err01" with the code and "err02" with the reason.
class CommandError : public std::runtime_error {
public:
    CommandError(std::int16_t code, const std::string& reason) : std::runtime_error(reason), code(code) {}
    std::int16_t code;
};

/// The error codes the client tells apart, and the stand-in's own for everything else.
namespace ErrorCodes {
inline constexpr std::int16_t BAD_REQUEST = 1;
inline constexpr std::int16_t NOT_FOUND = 2;
inline constexpr std::int16_t NOT_ALLOWED = 3;
inline constexpr std::int16_t NOT_POSSIBLE = 4;
inline constexpr std::int16_t NOT_ENOUGH_GOLD = 7;
inline constexpr std::int16_t FORMATION_LOCKED = 17;
inline constexpr std::int16_t CANNOT_AFFORD_TO_BUY = 18;
inline constexpr std::int16_t OUT_OF_LOGIN_REWARDS = 20;
}  // namespace ErrorCodes

/// One player's saved state, and the item rules that every command family applies to it. The state is
/// the stand-in's own JSON: {"character", "items", "tutorial", "tracking", "conversation", "quests",
/// "loadouts", "map", "developer", "dailyLogin"}; items are kept in the form in which the client reads them,
/// so that what is saved is what is sent.
class Player {
public:
    Player(boost::json::object& state, const World& world, std::int64_t nowMs);

    boost::json::object& State() { return state; }
    boost::json::object& Character();
    std::int64_t NowMs() const { return nowMs; }
    const World& Content() const { return world; }

    /// The held item's state, or none.
    boost::json::object* FindItem(std::string_view itemType, std::string_view itemID);
    /// The held item's state; a new one with quantity 0 when none is held. Throws NOT_FOUND when the
    /// world has no such item.
    boost::json::object& Item(std::string_view itemType, std::string_view itemID);
    /// What the client would show: resources regenerated, instance consumables by their lasting count.
    std::int64_t Quantity(std::string_view itemType, std::string_view itemID);
    /// Adds to the quantity (negative to spend). Spending more than is held throws CANNOT_AFFORD_TO_BUY and
    /// changes nothing.
    void Add(std::string_view itemType, std::string_view itemID, std::int64_t delta);
    struct Cost {
        std::string itemType;
        std::string itemID;
        std::int64_t amount;
    };
    /// Spends every cost, or none when one cannot be paid (CANNOT_AFFORD_TO_BUY, whose reason names the
    /// item as the player reads it).
    void Spend(const std::vector<Cost>& costs);
    /// The item's name as the player reads it: its display name, else its id.
    std::string NameOf(std::string_view itemType, std::string_view itemID) const;

    /// Marks the item as changed, for the save result of the answer.
    void Touch(const boost::json::object& item);
    /// {"items": [the changed items' new states]}, in the order first changed.
    boost::json::object SaveResult() const;
    /// The changed items' states, as a list.
    boost::json::array ChangedItems() const;
    bool Changed() const { return changed; }
    void MarkChanged() { changed = true; }

    /// The stored quantity of a resource once regeneration is counted, as the client reckons it.
    std::int64_t ResourceQuantity(const boost::json::object& item) const;
    std::int64_t ResourceMaximum(std::string_view resourceID) const;

    /// The "__serializedType" of an item's state.
    static std::string_view StateTag(std::string_view itemType);
    static std::string_view TypeOf(const boost::json::object& item);
    static std::string_view IdOf(const boost::json::object& item);

private:
    boost::json::array& Items();
    boost::json::object NewItem(std::string_view itemType, std::string_view itemID) const;

    boost::json::object& state;
    const World& world;
    std::int64_t nowMs;
    std::vector<std::pair<std::string, std::string>> touched;
    bool changed = false;
};

/// Reads a JSON number of any width as a 64-bit integer; 0 for anything else.
std::int64_t JsonInt(const boost::json::value* value);
std::int64_t JsonInt(const boost::json::object& object, std::string_view key);
std::string_view JsonText(const boost::json::object& object, std::string_view key);
/// The text with its ASCII letters in lower case, as ids are written.
std::string Lower(std::string_view text);
/// The abilities that an ally's ranks grant, slot by slot, a later rank replacing an earlier one.
boost::json::array AbilitiesAtRanks(const boost::json::object& allyContent, std::int64_t shardRank,
                                    std::int64_t trainingRank);
/// The stand-in's own figure for an ally's strength: its base stats at its level, weighed as the client
/// weighs a character's.
std::int64_t AllyPowerLevel(const boost::json::object& allyContent, std::int64_t level);
/// A player's power level as every player reads it: the hero's stats at the hero's level, and each worn
/// piece's base stats at that level, weighed in single precision as the client weighs them, so that the
/// figure shown beside another player is the one that player sees on their own profile.
std::int64_t CharacterPowerLevel(const World& world, const boost::json::object& character);

}  // namespace corvel::standin
