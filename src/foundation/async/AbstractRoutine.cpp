/*
 * Steps a routine and turns the outcome into a run state and events. Update judges each step;
 * Succeed and ErrorOut drop the routine and set the state before they raise anything. A step may
 * call back into its own job, which retired and stepping allow for.
 */
#include "foundation/async/AbstractRoutine.h"

#include "engine/core/Log.h"

namespace corvel {

namespace {

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "an unknown error";
    }
}

}  // namespace

AbstractRoutine::~AbstractRoutine() = default;

void AbstractRoutine::DropRoutine() {
    if (!routine) return;
    // The routine may end its own run from inside its step; its frame must outlive that step.
    if (stepping && !retired) {
        // Only the first drop during a step concerns the frame being executed; a routine started
        // and dropped again within that step has not run yet and is freed at once.
        retired = std::move(routine);
    }
    routine.reset();
}

void AbstractRoutine::Reset() {
    DropRoutine();
    state = RunState::Unrun;
    error = nullptr;
    OnReset();
}

void AbstractRoutine::Start() {
    Reset();
    routine.emplace(Routine());
    state = RunState::Running;
}

void AbstractRoutine::Update() {
    if (!routine || stepping) return;
    stepping = true;
    bool yielded = false;
    std::exception_ptr failure;
    try {
        yielded = routine->Update();
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before the run is ended, so that the drop in Succeed or ErrorOut frees the routine
    // directly.
    stepping = false;
    if (retired) {
        // The step ended or restarted its own run; what it answered no longer counts.
        retired.reset();
        // A routine started during the step stays and takes its first step in the next Update.
        return;
    }
    if (failure) {
        engine::Log::Error("{}", Describe(failure));
        ErrorOut(failure);
    } else if (!yielded) {
        Succeed();
    }
}

void AbstractRoutine::Succeed() {
    DropRoutine();
    state = RunState::Successful;
    OnFinish.Raise(true);
    OnSuccess.Raise();
}

void AbstractRoutine::ErrorOut(std::exception_ptr error) {
    this->error =
        error ? std::move(error) : std::make_exception_ptr(std::runtime_error("Forced to error out"));
    DropRoutine();
    state = RunState::Error;
    OnFinish.Raise(false);
    OnError.Raise();
}

}  // namespace corvel
