/*
 * Moves phases on and off the stack in a fixed order: handlers are told first, then the list
 * changes, then the phase's own hook runs, then handlers are told it is done.
 */
#include "battle/core/PhaseStack.h"

#include <algorithm>
#include <stdexcept>

namespace corvel {

void PhaseStack::Push(BattlePhasePtr phase) {
    if (!phase) throw std::invalid_argument("state");
    OnWillPush.Raise(phase);
    phases.push_back(phase);
    phase->OnPushed();
    OnPushed.Raise(phase);
}

BattlePhasePtr PhaseStack::Pop() {
    if (phases.empty()) throw std::logic_error("Stack empty.");
    auto phase = phases.back();
    OnWillPop.Raise(phase);
    phases.pop_back();
    phase->OnPopped();
    OnPopped.Raise(phase);
    return phase;
}

// Pops one phase at a time so that each gets its hook and events. Without the flag, a phase that
// is not in the stack empties it.
void PhaseStack::PopDownTo(const BattlePhasePtr& phase, bool onlyIfInStack) {
    if (onlyIfInStack && !IsInStack(phase.get())) return;
    while (!phases.empty() && phases.back() != phase) Pop();
}

bool PhaseStack::IsInStack(const AbstractBattlePhase* phase) const {
    return std::ranges::any_of(phases, [phase](const auto& entry) { return entry.get() == phase; });
}

}  // namespace corvel
