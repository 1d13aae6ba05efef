/*
 * Lets the hero use an ability with itself as the source.
 */
#include "battle/fighters/PlayerFighter.h"

#include "battle/abilities/Ability.h"

namespace corvel {

void PlayerFighter::Attack(Battle& battle, Ability& ability, Index2 position) {
    ability.Use(battle, this, position);
}

}  // namespace corvel
