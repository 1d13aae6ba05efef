#include "data/time/DelayedActionTimer.h"

#include <stdexcept>

namespace corvel {

int DelayedActionTimer::StartAction(std::function<void()> action, float duration) {
    if (!action) throw std::invalid_argument("Action may not be null!");
    const int actionIndex = index;
    auto routine = Action(std::move(action), duration, actionIndex);
    pendingActions[actionIndex] = engine::Scheduler::Current().Start(*this, std::move(routine));
    ++index;
    return actionIndex;
}

engine::Routine DelayedActionTimer::Action(std::function<void()> action, float duration, int actionIndex) {
    co_yield engine::WaitForSeconds{duration};
    // An action that throws ends its routine here and its index stays pending, as a stop then finds it.
    action();
    RemoveAction(actionIndex);
}

bool DelayedActionTimer::StopAction(int actionIndex) {
    auto found = pendingActions.find(actionIndex);
    if (found == pendingActions.end()) return false;
    found->second.Stop();
    pendingActions.erase(found);
    return true;
}

void DelayedActionTimer::RemoveAction(int actionIndex) {
    pendingActions.erase(actionIndex);
}

}  // namespace corvel
