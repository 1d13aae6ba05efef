#pragma once

#include <functional>
#include <map>

#include "engine/async/Routine.h"
#include "engine/async/Scheduler.h"
#include "foundation/scene/Singleton.h"

namespace corvel {

/// Runs an action once after a delay in scaled game seconds; the index that scheduling returns cancels
/// it. Indices count up from 0 and are never reused.
class DelayedActionTimer final : public Singleton<DelayedActionTimer> {
public:
    /// Schedules the action; even a delay of 0 or less runs it in a later frame. A null action throws
    /// std::invalid_argument and uses up no index.
    int StartAction(std::function<void()> action, float duration);
    /// Cancels a pending action; false when the index is not pending.
    bool StopAction(int index);

    bool IsPending(int index) const { return pendingActions.contains(index); }

private:
    engine::Routine Action(std::function<void()> action, float duration, int actionIndex);
    void RemoveAction(int actionIndex);

    std::map<int, engine::RoutineHandle> pendingActions;
    int index = 0;
};

}  // namespace corvel
