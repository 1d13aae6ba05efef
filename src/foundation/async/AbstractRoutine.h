#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>

#include "engine/async/Routine.h"
#include "engine/core/Event.h"

namespace corvel {

/// A job that its owner steps, with a result: it runs a routine that a subclass makes, ignoring what
/// the routine waits for, and ends as a success or with an error. It owns the routine's frame, which
/// therefore never outlives it, so a subclass may write the routine as a member coroutine.
class AbstractRoutine {
public:
    using OwnsItsCoroutineFrames = void;

    enum class RunState : std::int32_t { Unrun, Running, Successful, Error };

    virtual ~AbstractRoutine();

    /// Back to the beginning, then makes the routine and runs.
    void Start();
    /// Back to the beginning: no routine, no error, not run.
    void Reset();
    /// Takes one step; an ended routine succeeds, an exception from the step is logged and ends the run
    /// with that error. Without a routine, nothing happens.
    void Update();
    void Succeed();
    /// Ends the run with the error, or with "Forced to error out" when none is given.
    void ErrorOut(std::exception_ptr error = nullptr);

    RunState State() const { return state; }
    bool Running() const { return state == RunState::Running; }
    bool Successful() const { return state == RunState::Successful; }
    bool Failure() const { return state == RunState::Error; }
    bool Finished() const { return Successful() || Failure(); }
    /// The error of a failed run, or none.
    const std::exception_ptr& Error() const { return error; }

    /// Raised at the end with true for a success, false for an error.
    engine::Event<bool> OnFinish;
    engine::Event<> OnSuccess;
    engine::Event<> OnError;

protected:
    /// Makes the routine of one run.
    virtual engine::Routine Routine() = 0;
    /// Clears the subclass's own state for a new run.
    virtual void OnReset() = 0;

private:
    void DropRoutine();

    std::optional<engine::Routine> routine;
    // A routine that was dropped while it was being stepped, freed when the step is over.
    std::optional<engine::Routine> retired;
    RunState state = RunState::Unrun;
    std::exception_ptr error;
    bool stepping = false;
};

}  // namespace corvel
