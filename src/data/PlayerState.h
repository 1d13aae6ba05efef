#pragma once

#include "data/character/Character.h"
#include "data/inventory/Inventory.h"

namespace corvel {

/// The player's items and hero for the whole run of the application: the root object hands these out.
class PlayerState {
public:
    static PlayerState& Current();

    Inventory inventory;
    Character character;
};

}  // namespace corvel
