#pragma once

#include <cstdint>

#include "engine/core/Enum.h"

namespace corvel {

// What an ally is, as content describes it; all travel by name in JSON.
CORVEL_ENUM(FighterClass, std::int32_t, None = 0, Barbarian = 1, Bard = 2, Druid = 3, Knight = 4, Paladin = 5,
            Ranger = 6, Rogue = 7, Shaman = 8, Wizard = 9)
CORVEL_ENUM(FighterRole, std::int32_t, None = 0, Attack = 1, Balance = 2, Defense = 3)
/// The kind of damage that a fighter deals.
CORVEL_ENUM(FighterSource, std::int32_t, None = 0, Magic = 1, Mixed = 2, Physical = 3)
CORVEL_ENUM(SealType, std::int32_t, Class = 0, Lesser = 1, Greater = 2)

}  // namespace corvel
