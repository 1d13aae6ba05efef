/*
 * Builds a new player's saved state in two stages. The plain sections of the new-player file are
 * copied and the character is filled in from the account; the starting items are then added
 * through a Player working on that same state, so they get the fields that any newly held item
 * gets. The character has to be in place first, because Player reads its level when a resource is
 * added.
 */
#include "game/NewPlayer.h"

#include <boost/json.hpp>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

std::string HeroName(std::string_view userName, std::string_view playerID) {
    const bool fits = userName.size() >= 3 && userName.size() <= 20 &&
                      std::all_of(userName.begin(), userName.end(),
                                  [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    if (fits) return std::string(userName);
    std::uint32_t number = 0;
    // Unsigned arithmetic wraps, so an id of any length gives the same number every time. For the
    // id "ab" it is 97 * 31 + 98 = 3105, and the name becomes "Wanderer4105"; the number shown
    // lies between 1000 and 9999.
    for (char c : playerID) number = number * 31 + static_cast<unsigned char>(c);
    return "Wanderer" + std::to_string(1000 + number % 9000);
}

namespace {

/// The new-player file names the hero, whose id it cannot know, as "$hero", and a moment after the player
/// is made, which it cannot know either, as "$now+90s": the milliseconds of now and that many seconds.
boost::json::value WithPlaceholders(const boost::json::value& value, std::string_view heroID,
                                    std::int64_t nowMs) {
    if (value.is_string()) {
        const std::string_view text = value.as_string();
        if (text == "$hero") return boost::json::value(heroID);
        constexpr std::string_view LATER = "$now+";
        if (text.starts_with(LATER) && text.ends_with('s')) {
            const auto digits = text.substr(LATER.size(), text.size() - LATER.size() - 1);
            std::int64_t seconds = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
            // The digits must be used up to the last one, so "$now+9x0s" stops the load instead of
            // being read as 9 seconds. With nowMs at 1000, "$now+90s" becomes 91000.
            if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() ||
                seconds > 366LL * 24 * 3600)
                throw std::runtime_error("new-player.json: \"" + std::string(text) +
                                         "\" is no \"$now+<seconds>s\"");
            return boost::json::value(nowMs + seconds * 1000);
        }
    }
    if (value.is_array()) {
        boost::json::array copy;
        for (const auto& element : value.as_array()) copy.push_back(WithPlaceholders(element, heroID, nowMs));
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

    // The player works on the local state by reference, so the items added below land in the
    // object that is returned.
    Player player(state, world, nowMs);
    for (const auto& entry : start.at("items").as_array()) {
        const auto& item = entry.as_object();
        const auto type = JsonText(item, "itemType");
        const auto id = JsonText(item, "itemID");
        player.Add(type, id, JsonInt(item, "quantity"));
        // The extra fields come after Add, which has created the item, and replace what Add wrote
        // under the same key.
        if (const auto* extra = item.if_contains("state")) {
            auto& held = player.Item(type, id);
            for (const auto& [key, value] : extra->as_object())
                held[key] = WithPlaceholders(value, playerID, nowMs);
        }
    }
    return state;
}

}  // namespace corvel::standin
