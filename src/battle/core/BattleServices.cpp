#include "battle/core/BattleServices.h"

#include <stdexcept>

namespace corvel {

engine::Random& BattleServices::Rng() const {
    if (!random) throw std::logic_error("The battle has no random generator.");
    return *random;
}

}  // namespace corvel
