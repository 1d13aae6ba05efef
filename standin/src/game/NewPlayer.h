#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <string_view>

namespace corvel::standin {

class World;

/// The saved state of a new player, from the sample world's new-player file: the hero, named after the
/// account when the name suits a hero, and the starting items as full states.
boost::json::object NewPlayerState(const World& world, std::string_view playerID, std::string_view userName,
                                   std::int64_t nowMs);

/// The account name when it is a hero's name (3 to 20 letters and digits), else "Wanderer" and a number
/// drawn from the player id.
std::string HeroName(std::string_view userName, std::string_view playerID);

}  // namespace corvel::standin
