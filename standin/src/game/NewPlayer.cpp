#include "game/NewPlayer.h"

#include <boost/json.hpp>
#include <cctype>

#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

std::string HeroName(std::string_view userName, std::string_view playerID) {
    const bool fits = userName.size() >= 3 && userName.size() <= 20 &&
                      std::all_of(userName.begin(), userName.end(),
                                  [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    if (fits) return std::string(userName);
    std::uint32_t number = 0;
    for (char c : playerID) number = number * 31 + static_cast<unsigned char>(c);
    return "Wanderer" + std::to_string(1000 + number % 9000);
}

namespace {

/// The new-player file names the hero, whose id it cannot know, as "$hero".
boost::json::value WithHero(const boost::json::value& value, std::string_view heroID) {
    if (value.is_string() && value.as_string() == "$hero") return boost::json::value(heroID);
    if (value.is_array()) {
        boost::json::array copy;
        for (const auto& element : value.as_array()) copy.push_back(WithHero(element, heroID));
        return copy;
    }
    return value;
}

}  // namespace

boost::json::object NewPlayerState(const World& world, std::string_view playerID, std::string_view userName,
                                   std::int64_t nowMs) {
    const auto& start = world.NewPlayer();
    boost::json::object state;
    for (const auto& [key, value] : start)
        if (key != "items" && key != "character") state[key] = value;
    auto character = start.at("character").as_object();
    character["_id"] = playerID;
    character["userID"] = userName;
    character["playerID"] = playerID;
    character["name"] = HeroName(userName, playerID);
    character["dateCreated"] = nowMs;
    character["lastLogin"] = nowMs;
    state["character"] = std::move(character);
    state["items"] = boost::json::array();
    state["developer"] = false;

    Player player(state, world, nowMs);
    for (const auto& entry : start.at("items").as_array()) {
        const auto& item = entry.as_object();
        const auto type = JsonText(item, "itemType");
        const auto id = JsonText(item, "itemID");
        player.Add(type, id, JsonInt(item, "quantity"));
        if (const auto* extra = item.if_contains("state")) {
            auto& held = player.Item(type, id);
            for (const auto& [key, value] : extra->as_object()) held[key] = WithHero(value, playerID);
        }
    }
    return state;
}

}  // namespace corvel::standin
