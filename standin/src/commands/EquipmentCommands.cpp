// Equipment on the hero and on allies, and the hero's saved loadouts.
#include <boost/json.hpp>
#include <cctype>

#include "commands/Commands.h"
#include "game/CommandTable.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

// The slots that SlotOf accepts, spelled as in the content's "equipmentSlotType"; the comparison
// is case-sensitive. The same names are the keys of every "equipmentSlots" object.
constexpr std::string_view SLOT_NAMES[] = {"Head", "Neck", "Shoulders", "Chest", "Hands",    "Waist",
                                           "Legs", "Feet", "Back",      "Ring",  "MainHand", "OffHand"};

/// The piece of equipment that a request names under "equi": {"itm01": type, "itm00": id}. Some screens
/// send the type as JSON text, quotes and all, and some in lower case.
std::string EquipmentOf(const VarnObject& parameters) {
    // An exception from GetVarnObject is swallowed and leaves the pointer null, so that a bad
    // "equi" ends in the BAD_REQUEST below instead of an error of another kind.
    std::shared_ptr<VarnObject> equipment;
    try {
        equipment = parameters.GetVarnObject("equi");
    } catch (const std::exception&) {
    }
    if (!equipment) throw CommandError(ErrorCodes::BAD_REQUEST, "No equipment named.");
    auto type = RequireText(*equipment, "itm01");
    // The quoted form of "Equipment" has 11 characters, of which substr(1, 9) keeps the inner 9.
    // The size check matters for a lone quote, which is both front and back and would make size()
    // - 2 wrap around.
    if (type.size() >= 2 && type.front() == '"' && type.back() == '"') type = type.substr(1, type.size() - 2);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold for bytes outside ASCII.
    for (auto& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (type != "equipment") throw CommandError(ErrorCodes::BAD_REQUEST, "Only equipment can be worn.");
    return RequireText(*equipment, "itm00");
}

// The id of the ally that a request names under "ally". It is read like the equipment, but no type
// is checked; whether the player holds such an ally is left to HeldAlly.
std::string AllyOf(const VarnObject& parameters) {
    std::shared_ptr<VarnObject> ally;
    try {
        ally = parameters.GetVarnObject("ally");
    } catch (const std::exception&) {
    }
    if (!ally) throw CommandError(ErrorCodes::BAD_REQUEST, "No ally named.");
    return RequireText(*ally, "itm00");
}

// The wearer's map from slot name to equipment id, created empty when absent. Heroes and allies
// keep it under the same key, so Equip and Unequip serve both. It is one half of the record of who
// wears what; the other is "equippedIDs" on the equipment, and the two have to change together.
boost::json::object& Slots(boost::json::object& wearer) {
    auto& slots = wearer["equipmentSlots"];
    if (!slots.is_object()) slots.emplace_object();
    return slots.as_object();
}

/// Takes one copy of the equipment off the wearer, in the equipment's own list of wearers.
void TakeOff(Player& player, std::string_view equipmentID, std::string_view wearerID) {
    auto* equipment = player.FindItem("Equipment", equipmentID);
    // Equipment that the player has no item for has no list to correct, so this is no error.
    if (!equipment) return;
    auto& wearers = (*equipment)["equippedIDs"];
    if (!wearers.is_array()) wearers.emplace_array();
    auto& list = wearers.as_array();
    // The list has one entry for each worn copy, so a single entry is erased: with two copies worn
    // by the hero and an ally, taking it off the hero leaves the ally's entry in place.
    if (auto it = std::find(list.begin(), list.end(), boost::json::value(wearerID)); it != list.end())
        list.erase(it);
    player.Touch(*equipment);
}

/// Puts a free copy of the equipment on the wearer; throws when every copy is worn.
boost::json::object& PutOn(Player& player, std::string_view equipmentID, std::string_view wearerID) {
    auto* equipment = player.FindItem("Equipment", equipmentID);
    // An item whose quantity has dropped to 0 counts as not owned, although its entry still
    // exists.
    if (!equipment || JsonInt(*equipment, "quantity") < 1)
        throw CommandError(ErrorCodes::NOT_FOUND, "You have no such equipment.");
    auto& wearers = (*equipment)["equippedIDs"];
    if (!wearers.is_array()) wearers.emplace_array();
    // Copies are counted, not wearers told apart: with a quantity of 2 and one wearer, 1 >= 2 is
    // false and a second may wear it; a third is refused, since 2 >= 2.
    if (static_cast<std::int64_t>(wearers.as_array().size()) >= JsonInt(*equipment, "quantity"))
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "Every copy of it is worn already.");
    wearers.as_array().emplace_back(wearerID);
    player.Touch(*equipment);
    return *equipment;
}

// The slot comes from the world's content, not from the request or the player's item, so a client
// cannot choose where a piece goes. Throws for an unknown piece and for one whose slot type is not
// in SLOT_NAMES.
std::string SlotOf(const Player& player, std::string_view equipmentID) {
    const auto* content = player.Content().Item("Equipment", equipmentID);
    if (!content) throw CommandError(ErrorCodes::NOT_FOUND, "There is no such equipment.");
    const auto slot = JsonText(*content, "equipmentSlotType");
    if (std::find(std::begin(SLOT_NAMES), std::end(SLOT_NAMES), slot) == std::end(SLOT_NAMES))
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "It cannot be worn.");
    return std::string(slot);
}

// What Equip did: the player's own item that is now worn, not a copy of it, and the id of the
// piece it replaced, empty when the slot was free.
struct Change {
    boost::json::object* equipped;
    std::string previous;
};

/// Equips the piece on the wearer in its slot, taking off what was there.
Change Equip(Player& player, boost::json::object& wearer, std::string_view wearerID, const std::string& id) {
    const auto slot = SlotOf(player, id);
    auto& slots = Slots(wearer);
    // Copied out, because the slot is overwritten below while the caller still needs the old id
    // for its answer.
    std::string previous;
    if (const auto* held = slots.if_contains(slot); held && held->is_string())
        previous = std::string(held->as_string());
    // Without this check, the same piece would be taken off and put on again, and be reported as
    // its own predecessor.
    if (previous == id) throw CommandError(ErrorCodes::NOT_POSSIBLE, "It is worn already.");
    if (!previous.empty()) TakeOff(player, previous, wearerID);
    auto& equipped = PutOn(player, id, wearerID);
    slots[slot] = id;
    return {&equipped, previous};
}

// Takes the piece off the wearer and returns the player's item, with its list of wearers already
// updated. The slot must hold this very piece; a different one in the same slot is left alone and
// the request refused.
boost::json::object& Unequip(Player& player, boost::json::object& wearer, std::string_view wearerID,
                             const std::string& id) {
    const auto slot = SlotOf(player, id);
    auto& slots = Slots(wearer);
    const auto* held = slots.if_contains(slot);
    if (!held || !held->is_string() || held->as_string() != id)
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "It is not worn.");
    slots.erase(slot);
    TakeOff(player, id, wearerID);
    return *player.FindItem("Equipment", id);
}

// Returns the player's own item for the ally, not a copy, so that slots changed through it are
// kept. An ally with a quantity below 1 counts as not held.
boost::json::object& HeldAlly(Player& player, const std::string& id) {
    auto* ally = player.FindItem("Ally", id);
    if (!ally || JsonInt(*ally, "quantity") < 1)
        throw CommandError(ErrorCodes::NOT_FOUND, "You have no such ally.");
    return *ally;
}

// Throws when the equipment names the races that may wear it and the ally's is not among them.
void CheckRace(const Player& player, const std::string& equipmentID, const std::string& allyID) {
    const auto* equipment = player.Content().Item("Equipment", equipmentID);
    const auto* ally = player.Content().Item("Ally", allyID);
    const auto* races = equipment ? equipment->if_contains("raceRestrictions") : nullptr;
    // A missing or empty list restricts nobody, and an ally without content is let through as
    // well.
    if (!ally || !races || !races->is_array() || races->as_array().empty()) return;
    const auto race = JsonText(*ally, "race");
    for (const auto& allowed : races->as_array())
        if (allowed.is_string() && allowed.as_string() == race) return;
    throw CommandError(ErrorCodes::NOT_POSSIBLE, "That ally cannot wear it.");
}

// Answers with the piece put on, the piece it replaced if there was one, and the hero's slots
// after the change. Race restrictions are not consulted for the hero.
VarnObject EquipOnHero(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    auto& hero = player.Character();
    const std::string heroID(JsonText(hero, "_id"));
    const auto change = Equip(player, hero, heroID, EquipmentOf(parameters));
    VarnObject answer;
    PutJson(answer, "equi", *change.equipped);
    // The replaced piece is sent too, because its list of wearers has changed as well; a slot that
    // was free leaves "equi_old" out.
    if (!change.previous.empty()) PutJson(answer, "equi_old", *player.FindItem("Equipment", change.previous));
    PutJson(answer, "slots", Slots(hero));
    return answer;
}

VarnObject UnequipFromHero(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    auto& hero = player.Character();
    const std::string heroID(JsonText(hero, "_id"));
    auto& equipment = Unequip(player, hero, heroID, EquipmentOf(parameters));
    VarnObject answer;
    PutJson(answer, "equi", equipment);
    PutJson(answer, "slots", Slots(hero));
    return answer;
}

VarnObject EquipOnAlly(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto equipmentID = EquipmentOf(parameters);
    const auto allyID = AllyOf(parameters);
    auto& ally = HeldAlly(player, allyID);
    // Checked before Equip, so that a refused race leaves both the ally and the equipment as they
    // were.
    CheckRace(player, equipmentID, allyID);
    const auto change = Equip(player, ally, allyID, equipmentID);
    // Equip touches the equipment items only. The ally's slots lie inside the ally's own item, so
    // that has to be touched separately.
    player.Touch(ally);
    VarnObject answer;
    PutJson(answer, "equi", *change.equipped);
    if (!change.previous.empty()) PutJson(answer, "equi_old", *player.FindItem("Equipment", change.previous));
    PutJson(answer, "ally", ally);
    return answer;
}

VarnObject UnequipFromAlly(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto equipmentID = EquipmentOf(parameters);
    const auto allyID = AllyOf(parameters);
    auto& ally = HeldAlly(player, allyID);
    auto& equipment = Unequip(player, ally, allyID, equipmentID);
    // As when equipping, the slot was erased inside the ally's item, which Unequip itself does not
    // touch.
    player.Touch(ally);
    VarnObject answer;
    PutJson(answer, "equi", equipment);
    PutJson(answer, "ally", ally);
    return answer;
}

/// The hero's three loadouts, made at the first ask. The first, which is active, holds what the hero wears
/// then, so that choosing it does not undress them; the other two are empty. They are saved as made, so that
/// the first does not follow the hero's equipment until it is saved.
boost::json::object& Loadouts(Player& player) {
    if (const auto* made = player.State().if_contains("loadouts"); !made || !made->is_object()) {
        // A copy, so that later changes to the hero's slots do not reach the loadout.
        const auto worn = Slots(player.Character());
        boost::json::array list;
        for (int index = 0; index < 3; ++index)
            list.push_back(
                boost::json::object{{"index", index},
                                    {"name", "Loadout " + std::to_string(index + 1)},
                                    {"equipmentSlots", index == 0 ? worn : boost::json::object()}});
        player.State()["loadouts"] =
            boost::json::object{{"activeLoadoutIndex", 0}, {"loadouts", std::move(list)}};
        player.MarkChanged();
    }
    auto& loadouts = player.State()["loadouts"];
    // Written at every call, not just when the loadouts are made, so the answer names the hero's
    // current id.
    loadouts.as_object()["charID"] = JsonText(player.Character(), "_id");
    return loadouts.as_object();
}

// Finds a loadout by its "index" field, not by its position in the array. With the three made
// above, 0 to 2 are found and 3 or -1 throws. The array itself must exist, so the argument should
// come from Loadouts.
boost::json::object& LoadoutAt(boost::json::object& loadouts, std::int64_t index) {
    for (auto& loadout : loadouts["loadouts"].as_array())
        if (JsonInt(loadout.as_object(), "index") == index) return loadout.as_object();
    throw CommandError(ErrorCodes::NOT_FOUND, "There is no such loadout.");
}

/// Whether a copy of the equipment is held and not worn by anyone.
bool HasFreeCopy(Player& player, std::string_view equipmentID) {
    auto* equipment = player.FindItem("Equipment", equipmentID);
    if (!equipment) return false;
    const auto* wearers = equipment->if_contains("equippedIDs");
    const auto worn =
        wearers && wearers->is_array() ? static_cast<std::int64_t>(wearers->as_array().size()) : 0;
    // The same count that PutOn makes, so a piece that passes here is not refused there as long as
    // nothing changes in between. With a quantity of 1 and one wearer, 1 > 1 is false and no copy
    // is free.
    return JsonInt(*equipment, "quantity") > worn;
}

/// Dresses the hero in the loadout: everything worn comes off, then the loadout's pieces go on. A piece
/// that the player no longer holds free stays off, and its slot empty; the client names it.
void WearLoadout(Player& player, const boost::json::object& slots) {
    auto& hero = player.Character();
    const std::string heroID(JsonText(hero, "_id"));
    // Everything comes off before any piece is tested for a free copy. A single copy that the hero
    // wears and the loadout also holds would otherwise count as taken (1 > 1) and be left out;
    // once it is off, 1 > 0 holds. The ids are read from the slots, so clearing these has to wait
    // until after the loop.
    for (const auto& [slot, id] : Slots(hero))
        if (id.is_string()) TakeOff(player, id.as_string(), heroID);
    Slots(hero).clear();
    for (const auto& [slot, id] : slots) {
        if (!id.is_string() || SlotOf(player, id.as_string()) != slot)
            throw CommandError(ErrorCodes::NOT_POSSIBLE, "A piece of the loadout does not fit its slot.");
        // A piece whose copies are all on allies, or which the player no longer has, is skipped
        // without an error, so the hero may end up wearing less than the loadout lists.
        if (!HasFreeCopy(player, id.as_string())) continue;
        PutOn(player, id.as_string(), heroID);
        Slots(hero)[slot] = id;
    }
    player.MarkChanged();
}

// The first call also creates the loadouts and marks the player as changed, although the command
// only asks for them.
VarnObject GetLoadouts(CommandContext& context, const VarnObject&) {
    VarnObject answer;
    PutJson(answer, "lduts", Loadouts(context.player));
    return answer;
}

VarnObject UseLoadout(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto index = parameters.GetInt("ldut00");
    auto& loadouts = Loadouts(player);
    // An unknown index throws here, before the hero is undressed. The slots read from this
    // reference belong to the loadout, separate from the hero's own, which WearLoadout clears.
    const auto& loadout = LoadoutAt(loadouts, index);
    WearLoadout(player, loadout.at("equipmentSlots").as_object());
    // Set only once the hero is dressed, so a loadout that WearLoadout refuses does not become the
    // active one.
    loadouts["activeLoadoutIndex"] = index;
    VarnObject answer;
    PutJson(answer, "slots", Slots(player.Character()));
    PutJson(answer, "invsr", player.SaveResult());
    answer.PutInt("ldut00", index);
    return answer;
}

VarnObject SaveLoadout(CommandContext& context, const VarnObject& parameters) {
    auto& player = context.player;
    const auto sent = GetJson(parameters, "ldut");
    if (!sent || !sent->is_object()) throw CommandError(ErrorCodes::BAD_REQUEST, "No loadout.");
    const auto& update = sent->as_object();
    auto& loadouts = Loadouts(player);
    const auto index = JsonInt(update, "index");
    auto& loadout = LoadoutAt(loadouts, index);
    // The new slots are collected apart from the loadout, so that a refused piece leaves the
    // stored one unchanged. A request without an "equipmentSlots" object saves the loadout as
    // empty.
    boost::json::object slots;
    if (const auto* given = update.if_contains("equipmentSlots"); given && given->is_object()) {
        for (const auto& [slot, id] : given->as_object()) {
            // The player must have an item for the piece, but no free copy is asked for: one worn
            // by an ally may be saved, and WearLoadout decides about it when the loadout is put
            // on.
            if (!id.is_string() || !player.FindItem("Equipment", id.as_string()) ||
                SlotOf(player, id.as_string()) != slot)
                throw CommandError(ErrorCodes::NOT_POSSIBLE, "A piece of the loadout does not fit its slot.");
            slots[slot] = id;
        }
    }
    // An empty name or one longer than 40 bytes is ignored, not refused: the loadout keeps its old
    // name and the slots are saved all the same.
    if (const auto name = JsonText(update, "name"); !name.empty() && name.size() <= 40)
        loadout["name"] = name;
    loadout["equipmentSlots"] = slots;
    player.MarkChanged();
    VarnObject answer;
    // Saving the active loadout dresses the hero in it at once, and the answer then carries the
    // slots and the item changes. For another loadout the hero stays as they are and the answer is
    // empty.
    if (JsonInt(loadouts, "activeLoadoutIndex") == index) {
        WearLoadout(player, slots);
        PutJson(answer, "slots", Slots(player.Character()));
        PutJson(answer, "invsr", player.SaveResult());
    }
    return answer;
}

}  // namespace

void AddEquipmentCommands(CommandTable& table) {
    table.Add("equip", EquipOnHero);
    table.Add("equip00", UnequipFromHero);
    table.Add("equip01", EquipOnAlly);
    table.Add("equip02", UnequipFromAlly);
    table.Add("loadout_gt", GetLoadouts);
    table.Add("loadout_up_cur", UseLoadout);
    table.Add("loadout_up", SaveLoadout);
}

}  // namespace corvel::standin
