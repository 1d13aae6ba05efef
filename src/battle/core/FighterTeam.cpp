/*
 * Answers questions about one side of a turn by reading the shared list again on each call; Size
 * and At choose the list, allies before enemies, and the other methods go through them.
 */
#include "battle/core/FighterTeam.h"

#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/EnemyFighter.h"

namespace corvel {

std::size_t FighterTeam::Size() const {
    if (allies) return allies->size();
    if (enemies) return enemies->size();
    return 0;
}

AbstractFighter* FighterTeam::At(std::size_t index) const {
    if (allies) return index < allies->size() ? (*allies)[index].get() : nullptr;
    if (enemies) return index < enemies->size() ? (*enemies)[index].get() : nullptr;
    return nullptr;
}

// A snapshot of borrowed pointers: unlike the team itself it does not follow later changes to the
// list, and it does not keep the fighters alive.
std::vector<AbstractFighter*> FighterTeam::Members() const {
    std::vector<AbstractFighter*> members;
    for (std::size_t i = 0; i < Size(); ++i) members.push_back(At(i));
    return members;
}

bool FighterTeam::Contains(const IFighter* fighter) const {
    for (std::size_t i = 0; i < Size(); ++i) {
        if (static_cast<const IFighter*>(At(i)) == fighter) return true;
    }
    return false;
}

bool FighterTeam::AnyAlive() const {
    for (std::size_t i = 0; i < Size(); ++i) {
        if (auto* member = At(i); member && member->IsAlive()) return true;
    }
    return false;
}

}  // namespace corvel
