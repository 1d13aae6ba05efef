// The map as the player has opened it: provinces and territories unlocked.
#include <boost/json.hpp>

#include "commands/Commands.h"
#include "game/CommandTable.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

/// {"highestProvince", "highestTerritory", "provinces": [province states], "territories": [territory
/// states]}, as the new-player file starts it.
boost::json::object& Map(Player& player) {
    // The index operator inserts a null member when "map" is missing, and the next line turns
    // that, or any other non-object, into an empty object. An existing map is kept.
    auto& map = player.State()["map"];
    if (!map.is_object()) map.emplace_object();
    // Both lists exist as arrays after this loop, so the handlers can call as_array on them
    // without a check of their own.
    for (const auto* list : {"provinces", "territories"})
        if (!map.as_object()[list].is_array()) map.as_object()[list].emplace_array();
    return map.as_object();
}

// The list must already be an array, as Map leaves it. The pointer leads into that array and may
// dangle once an element is added; null means that no entry has this id.
boost::json::object* StateOf(boost::json::object& map, std::string_view list, std::string_view key,
                             std::string_view id) {
    for (auto& state : map[list].as_array())
        if (JsonText(state.as_object(), key) == id) return &state.as_object();
    return nullptr;
}

VarnObject UnlockedTerritories(CommandContext& context, const VarnObject&) {
    auto& map = Map(context.player);
    std::vector<std::string> provinces, territories;
    for (const auto& province : map["provinces"].as_array()) {
        provinces.emplace_back(JsonText(province.as_object(), "provinceID"));
        // Territories of all provinces go into one flat list. A province without
        // "unlockedTerritories" still adds its own id to the other list.
        if (const auto* unlocked = province.as_object().if_contains("unlockedTerritories"))
            for (const auto& territory : unlocked->as_array())
                territories.emplace_back(JsonText(territory.as_object(), "territoryID"));
    }
    VarnObject answer;
    answer.PutUtfString("ter01", std::string(JsonText(map, "highestTerritory")));
    answer.PutUtfStringArray("ter02", std::move(territories));
    answer.PutUtfString("pro01", std::string(JsonText(map, "highestProvince")));
    answer.PutUtfStringArray("pro02", std::move(provinces));
    return answer;
}

VarnObject GetProvince(CommandContext& context, const VarnObject& parameters) {
    const auto id = RequireText(parameters, "pro01");
    // The content is checked first so that an id that does not exist and a province not yet opened
    // give different errors.
    if (!context.player.Content().Record("Provinces", id))
        throw CommandError(ErrorCodes::NOT_FOUND, "No such province.");
    auto* state = StateOf(Map(context.player), "provinces", "provinceID", id);
    if (!state) throw CommandError(ErrorCodes::NOT_POSSIBLE, "That province is not open to you yet.");
    VarnObject answer;
    PutJson(answer, "prs", *state);
    return answer;
}

VarnObject GetTerritory(CommandContext& context, const VarnObject& parameters) {
    const auto id = RequireText(parameters, "ter01");
    const auto* content = context.player.Content().Record("Territories", id);
    if (!content) throw CommandError(ErrorCodes::NOT_FOUND, "No such territory.");
    auto& map = Map(context.player);
    // Whether a territory is open is decided by its province's "unlockedTerritories", not by the
    // "territories" list, which only holds states. A province that is not open gives null here,
    // and the territory then stays shut.
    const auto* province = StateOf(map, "provinces", "provinceID", JsonText(*content, "provinceID"));
    bool unlocked = false;
    if (province)
        for (const auto& territory : province->at("unlockedTerritories").as_array())
            unlocked = unlocked || JsonText(territory.as_object(), "territoryID") == id;
    if (!unlocked) throw CommandError(ErrorCodes::NOT_POSSIBLE, "That territory is not open to you yet.");
    auto* state = StateOf(map, "territories", "territoryID", id);
    // An open territory gets its state the first time it is asked for, with no nodes unlocked.
    // Later requests find that entry, so only the first marks the player as changed.
    if (!state) {
        map["territories"].as_array().push_back(
            boost::json::object{{"territoryID", id}, {"unlockedNodes", boost::json::array()}});
        // Taken after push_back, which may move the whole array.
        state = &map["territories"].as_array().back().as_object();
        context.player.MarkChanged();
    }
    VarnObject answer;
    PutJson(answer, "tes", *state);
    return answer;
}

}  // namespace

// Every command here reads the map for the client; none of them opens a province or territory.
void AddMapCommands(CommandTable& table) {
    table.Add("terr_open", UnlockedTerritories);
    table.Add("pro_get", GetProvince);
    table.Add("ter_get", GetTerritory);
}

}  // namespace corvel::standin
