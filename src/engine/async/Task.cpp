#include "engine/async/Task.h"

namespace corvel::engine::detail {

void TaskStateBase::AddWaiter(std::shared_ptr<Suspended> waiter) {
    if (done) {
        ResumeSoon(std::move(waiter));
    } else {
        waiters.push_back(std::move(waiter));
    }
}

void TaskStateBase::Finish() {
    done = true;
    auto finished = std::move(waiters);
    waiters.clear();
    for (auto& waiter : finished) ResumeSoon(std::move(waiter));
}

void TaskStateBase::Abandon() {
    // Destroying a waiter may abandon further tasks; take the list out first.
    auto abandoned = std::move(waiters);
    waiters.clear();
    abandoned.clear();
}

}  // namespace corvel::engine::detail
