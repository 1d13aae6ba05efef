#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Application.h"

namespace corvel::engine {

class Component;
class Object;
class Scheduler;

namespace detail {
struct HostedRoutine;
}

/// What a routine belongs to: it stops when the host is destroyed, and its failures are logged with
/// the host's description.
struct RoutineHost {
    std::weak_ptr<const Object> life;
    std::function<std::string()> describe;

    /// A component, described by its node's path and its type.
    static RoutineHost Of(const Component& component);
    /// Any shared-owned object, with a description for the log.
    static RoutineHost Of(const Object& object, std::string description);
};

/// Names one started routine, to stop it or ask whether it still runs. Safe to keep after the routine,
/// its host or the scheduler are gone.
class RoutineHandle {
public:
    RoutineHandle() = default;

    /// True until the routine ends, fails, is stopped or loses its host.
    bool IsRunning() const;
    /// Stops the routine. A routine that stops itself finishes the step it is in.
    void Stop() const;
    bool operator==(const RoutineHandle& other) const {
        return !entry.owner_before(other.entry) && !other.entry.owner_before(entry);
    }

private:
    friend class Scheduler;
    explicit RoutineHandle(std::weak_ptr<detail::HostedRoutine> entry) : entry(std::move(entry)) {}

    std::weak_ptr<detail::HostedRoutine> entry;
};

/// Runs the routines and the task continuations of one Application, as one of its frame systems: the
/// frame calls RunRoutines after Update and RunEndOfFrame after drawing. Everything here happens on the
/// main thread, in those two calls and in the calls that start routines.
///
/// A routine started here takes its first step inside Start. Then each step waits for what the last
/// one yielded: nothing waits one frame; a timed wait at least one frame and until its clock has
/// passed the time; a wait for the end of the frame until RunEndOfFrame. Wait conditions and nested
/// routines are stepped by the routine itself (see Routine). A routine stops when it ends, when its
/// host is destroyed, or when it is stopped; an exception from a step is logged with the host's
/// description and ends that routine only.
///
/// A task that waits for the next frame resumes in the RunRoutines of a later frame; a task waiting for
/// another resumes in the same RunRoutines in which the other finishes.
class Scheduler final : public FrameSystem {
public:
    /// Reads the frame's clocks, which the caller keeps alive and advances. Becomes the current scheduler.
    explicit Scheduler(const Clocks& clocks);
    ~Scheduler() override;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// The application's scheduler, added to its frame systems on first use.
    static Scheduler& Of(Application& app);
    /// The current scheduler, or the running Application's; throws when there is neither.
    static Scheduler& Current();
    /// The current scheduler, if one was made.
    static Scheduler* CurrentOrNull() { return current; }

    const Clocks& Time() const { return clocks; }

    // ---- Routines ----
    /// Starts the routine for the host and takes its first step at once. A host that is already
    /// destroyed starts nothing.
    RoutineHandle Start(RoutineHost host, Routine routine);
    RoutineHandle Start(const Component& host, Routine routine);
    /// Stops every routine of the host.
    void StopAll(const Object& host);
    /// Routines that have not ended.
    std::size_t RoutineCount() const;

    // ---- The frame ----
    /// Steps the routines whose wait is over, then resumes tasks that waited for a frame, then those
    /// whose awaited task finished meanwhile.
    void RunRoutines();
    /// Steps the routines that wait for the end of the frame.
    void RunEndOfFrame();
    void Routines() override { RunRoutines(); }
    void EndOfFrame() override { RunEndOfFrame(); }

    // ---- For tasks (see Task.h) ----
    void ResumeNextFrame(std::coroutine_handle<> handle);
    void ResumeSoon(std::shared_ptr<detail::Suspended> waiter);

private:
    friend class RoutineHandle;

    void Step(detail::HostedRoutine& entry);
    void Schedule(detail::HostedRoutine& entry);
    void Stop(detail::HostedRoutine& entry);
    bool IsDue(const detail::HostedRoutine& entry) const;
    void Sweep();
    void DrainReady();

    static inline Scheduler* current = nullptr;

    const Clocks& clocks;
    std::vector<std::shared_ptr<detail::HostedRoutine>> routines;
    struct FrameWaiter {
        std::uint64_t frame;
        std::shared_ptr<detail::Suspended> waiter;
    };
    std::vector<FrameWaiter> nextFrame;
    std::vector<std::shared_ptr<detail::Suspended>> ready;
    std::uint64_t endOfFramePasses = 0;
    int stepping = 0;
};

}  // namespace corvel::engine
