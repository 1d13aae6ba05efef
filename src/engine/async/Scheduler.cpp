#include "engine/async/Scheduler.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel::engine {

namespace detail {

/// One started routine and what its last step waits for.
struct HostedRoutine {
    enum class Wait { NextFrame, ScaledTime, RealTime, EndOfFrame };

    Scheduler* scheduler = nullptr;
    RoutineHost host;
    Routine routine;
    Wait wait = Wait::NextFrame;
    std::uint64_t frame = 0;  // The frame of the last step; every wait but the end of frame outlasts it.
    double until = 0;
    std::uint64_t pass = 0;  // The end-of-frame passes begun before the last step.
    bool running = false;
    bool stopRequested = false;
    bool ended = false;

    bool HostGone() const {
        const auto alive = host.life.lock();
        return !alive || alive->IsDestroyed();
    }
};

void ResumeNextFrame(std::coroutine_handle<> handle) {
    Scheduler::Current().ResumeNextFrame(handle);
}

void ResumeSoon(std::shared_ptr<Suspended> waiter) {
    auto* scheduler = Scheduler::CurrentOrNull();
    if (!scheduler && Application::HasCurrent() && Application::Current().IsPlaying())
        scheduler = &Scheduler::Of(Application::Current());
    // Without a scheduler nothing can resume the waiter, and dropping it destroys its frame.
    if (scheduler) scheduler->ResumeSoon(std::move(waiter));
}

}  // namespace detail

using detail::HostedRoutine;

RoutineHost RoutineHost::Of(const Object& object, std::string description) {
    return RoutineHost{object.weak_from_this(),
                       [description = std::move(description)] { return description; }};
}

bool RoutineHandle::IsRunning() const {
    const auto locked = entry.lock();
    return locked && !locked->ended && !locked->stopRequested;
}

void RoutineHandle::Stop() const {
    if (const auto locked = entry.lock()) locked->scheduler->Stop(*locked);
}

Scheduler::Scheduler(const Clocks& clocks) : clocks(clocks) {
    if (current) throw std::logic_error("a scheduler is already running");
    current = this;
}

Scheduler::~Scheduler() {
    // Destroy what is left while this is still the current scheduler: the destructors of suspended
    // frames may stop routines or drop the last copy of a task.
    while (!routines.empty() || !nextFrame.empty() || !ready.empty()) {
        auto leftRoutines = std::move(routines);
        routines.clear();
        for (const auto& entry : leftRoutines) entry->ended = true;
        leftRoutines.clear();
        auto leftWaiters = std::move(nextFrame);
        nextFrame.clear();
        leftWaiters.clear();
        auto leftReady = std::move(ready);
        ready.clear();
        leftReady.clear();
    }
    current = nullptr;
}

Scheduler& Scheduler::Of(Application& app) {
    if (auto* scheduler = app.System<Scheduler>()) return *scheduler;
    auto made = std::make_shared<Scheduler>(app.Time());
    app.AddSystem(made);
    return *made;
}

Scheduler& Scheduler::Current() {
    if (current) return *current;
    // A stopping application makes no new scheduler: nothing would run or release what it holds.
    if (Application::HasCurrent() && Application::Current().IsPlaying()) return Of(Application::Current());
    throw std::logic_error("no scheduler is running: tasks and routines wait only inside an Application");
}

RoutineHandle Scheduler::Start(RoutineHost host, Routine routine) {
    auto entry = std::make_shared<HostedRoutine>();
    entry->scheduler = this;
    entry->host = std::move(host);
    entry->routine = std::move(routine);
    if (entry->HostGone()) return RoutineHandle();
    routines.push_back(entry);
    Step(*entry);
    return RoutineHandle(entry);
}

void Scheduler::StopAll(const Object& host) {
    const auto snapshot = routines;
    for (const auto& entry : snapshot) {
        const auto alive = entry->host.life.lock();
        if (alive.get() == &host) Stop(*entry);
    }
}

std::size_t Scheduler::RoutineCount() const {
    std::size_t count = 0;
    for (const auto& entry : routines)
        if (!entry->ended && !entry->stopRequested) ++count;
    return count;
}

void Scheduler::Step(HostedRoutine& entry) {
    if (entry.ended) return;
    if (entry.HostGone()) {
        Stop(entry);
        return;
    }
    // The host stays alive through the step, even if the step destroys it.
    const auto host = entry.host.life.lock();
    bool yielded = false;
    entry.running = true;
    ++stepping;
    try {
        yielded = entry.routine.Update();
    } catch (const std::exception& error) {
        Log::Error("{} in a routine of {}: {}", TypeRegistry::Demangle(typeid(error).name()),
                   entry.host.describe(), error.what());
    } catch (...) {
        Log::Error("an unknown error in a routine of {}", entry.host.describe());
    }
    --stepping;
    entry.running = false;
    if (!yielded || entry.stopRequested || entry.HostGone()) {
        entry.stopRequested = false;
        Stop(entry);
        return;
    }
    Schedule(entry);
}

void Scheduler::Schedule(HostedRoutine& entry) {
    const auto& value = entry.routine.Current();
    entry.frame = clocks.frame;
    entry.pass = endOfFramePasses;
    switch (value.GetKind()) {
        case YieldInstruction::Kind::Seconds:
            entry.wait = HostedRoutine::Wait::ScaledTime;
            entry.until = clocks.scaledTime + value.Seconds();
            break;
        case YieldInstruction::Kind::RealSeconds:
            entry.wait = HostedRoutine::Wait::RealTime;
            entry.until = clocks.realTime + value.Seconds();
            break;
        case YieldInstruction::Kind::EndOfFrame:
            entry.wait = HostedRoutine::Wait::EndOfFrame;
            break;
        default:
            entry.wait = HostedRoutine::Wait::NextFrame;
            break;
    }
}

void Scheduler::Stop(HostedRoutine& entry) {
    if (entry.ended) return;
    if (entry.running) {
        // The routine stopped itself: it finishes this step, and Step ends it then.
        entry.stopRequested = true;
        return;
    }
    entry.ended = true;
    // The frames' destructors may start or stop routines; they run after the entry is marked.
    Routine finished = std::move(entry.routine);
}

bool Scheduler::IsDue(const HostedRoutine& entry) const {
    if (clocks.frame <= entry.frame) return false;
    switch (entry.wait) {
        case HostedRoutine::Wait::NextFrame:
            return true;
        case HostedRoutine::Wait::ScaledTime:
            return clocks.scaledTime >= entry.until;
        case HostedRoutine::Wait::RealTime:
            return clocks.realTime >= entry.until;
        case HostedRoutine::Wait::EndOfFrame:
            return false;
    }
    return false;
}

void Scheduler::RunRoutines() {
    // Over the routines there were when the pass began, by index: a routine started meanwhile is appended
    // and waits for the next pass, and none is removed before the pass's sweep, so nothing is copied.
    for (std::size_t index = 0, count = routines.size(); index < count; ++index) {
        HostedRoutine& entry = *routines[index];
        if (entry.ended) continue;
        if (entry.HostGone()) {
            Stop(entry);
        } else if (IsDue(entry)) {
            Step(entry);
        }
    }

    std::vector<std::shared_ptr<detail::Suspended>> due;
    std::erase_if(nextFrame, [&](FrameWaiter& waiter) {
        if (waiter.frame >= clocks.frame) return false;
        due.push_back(std::move(waiter.waiter));
        return true;
    });
    for (const auto& waiter : due)
        if (const auto handle = waiter->Take()) handle.resume();
    DrainReady();
    Sweep();
}

void Scheduler::RunEndOfFrame() {
    const auto pass = ++endOfFramePasses;
    for (std::size_t index = 0, count = routines.size(); index < count; ++index) {
        HostedRoutine& entry = *routines[index];
        if (!entry.ended && entry.wait == HostedRoutine::Wait::EndOfFrame && entry.pass < pass) Step(entry);
    }
    Sweep();
}

void Scheduler::DrainReady() {
    while (!ready.empty()) {
        auto batch = std::move(ready);
        ready.clear();
        for (const auto& waiter : batch)
            if (const auto handle = waiter->Take()) handle.resume();
    }
}

void Scheduler::Sweep() {
    if (stepping == 0) std::erase_if(routines, [](const auto& entry) { return entry->ended; });
}

void Scheduler::ResumeNextFrame(std::coroutine_handle<> handle) {
    nextFrame.push_back(FrameWaiter{clocks.frame, std::make_shared<detail::Suspended>(handle)});
}

void Scheduler::ResumeSoon(std::shared_ptr<detail::Suspended> waiter) {
    ready.push_back(std::move(waiter));
}

}  // namespace corvel::engine
