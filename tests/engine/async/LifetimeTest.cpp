/*
 * Checks what happens to tasks, routines and event handlers when the component or application
 * behind them goes away while they are pending. The Gate component supplies most of the
 * coroutines, and a fixture owns the application and steps it frame by frame. Order is checked
 * through a shared trace to which updates and coroutines append, and lifetime through weak
 * pointers and a count of live coroutine frames. A coroutine runs up to its first suspension when
 * called or started, and goes on in a later Step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeFrames.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace corvel::engine {
namespace {

using testing::FrameProbe;
using Trace = std::vector<std::string>;

/// A component whose tasks and routines outlive it in the ways the scene allows.
class Gate : public Component {
public:
    Event<> OnUsed;
    Trace* trace = nullptr;
    int opened = 0;

    Task<int> OpenAfterAFrame() {
        co_await NextFrame{};
        // The component can be destroyed while the task waits, so this is asked after resuming.
        // Reading members is still valid then, because the unfinished frame keeps the component
        // alive.
        if (IsDestroyed()) co_return -1;
        co_return ++opened;
    }

    /// Raises its own event, whose first handler destroys this component at once.
    Task<> UseAfterAFrame() {
        co_await NextFrame{};
        OnUsed.Raise();
        trace->push_back(IsDestroyed() ? "used, and gone" : "used");
        ++opened;
    }

    // The handle comes in through a shared pointer because Start returns it only after the first
    // step has run; by the second step the test has filled it in.
    Routine Patrol(std::shared_ptr<RoutineHandle> self) {
        trace->push_back("patrol begins");
        co_yield {};
        // Stop does not cut the current step short: the routine runs on to its next co_yield and
        // is not resumed after that.
        self->Stop();
        trace->push_back("patrol stops itself");
        co_yield {};
        trace->push_back("never");
    }

    Routine Guard(int* live) {
        FrameProbe probe(*live);
        while (true) {
            ++opened;
            co_yield WaitForSeconds{0.05f};
        }
    }

    void Heard() { trace->push_back("heard by the gate"); }

protected:
    void Update() override {
        if (trace) trace->push_back("Update");
    }
    void LateUpdate() override {
        if (trace) trace->push_back("LateUpdate");
    }
};

class Lifetime : public ::testing::Test {
protected:
    Lifetime() : app(std::make_unique<Application>(Application::Options{{}, 7, true})) {}

    Gate& MakeGate(const std::string& name) {
        auto& gate = app->CreateNode(name).AddComponent<Gate>();
        gate.trace = &trace;
        return gate;
    }

    // Declared before app so that it is destroyed after it, since the gates hold a pointer to it.
    Trace trace;
    std::unique_ptr<Application> app;
};

TEST_F(Lifetime, ATaskResumesSafelyAfterItsOwnerWasDestroyed) {
    Gate& gate = MakeGate("Gate");
    std::weak_ptr<Object> watch = gate.weak_from_this();
    auto immediate = gate.OpenAfterAFrame();
    app->DestroyImmediate(gate.Owner());
    app->Step();
    EXPECT_EQ(immediate.Result(), -1);
    EXPECT_TRUE(watch.expired()) << "the finished frame let go of the component";

    Gate& deferred = MakeGate("Deferred");
    auto first = deferred.OpenAfterAFrame();
    app->Destroy(deferred);  // At the end of this frame; the task resumes before it.
    app->Step();
    EXPECT_EQ(first.Result(), 1);
}

TEST_F(Lifetime, RoutinesAndContinuationsRunBetweenUpdateAndLateUpdate) {
    Gate& gate = MakeGate("Gate");
    auto step = [](Trace* trace) -> Routine {
        co_yield {};
        trace->push_back("routine");
        co_yield WaitForEndOfFrame{};
        trace->push_back("end of frame");
    };
    Scheduler::Current().Start(gate, step(&trace));
    // The trace is a parameter and not a capture, because a coroutine copies its parameters into
    // its frame, while captures stay in the lambda object, which is gone after this statement.
    auto task = [](Trace* trace) -> Task<> {
        co_await NextFrame{};
        trace->push_back("task");
    }(&trace);
    app->Step();
    EXPECT_EQ(trace, (Trace{"Update", "routine", "task", "LateUpdate", "end of frame"}));
}

TEST_F(Lifetime, ARoutineThatStopsItselfFinishesItsStep) {
    Gate& gate = MakeGate("Gate");
    auto self = std::make_shared<RoutineHandle>();
    *self = Scheduler::Current().Start(gate, gate.Patrol(self));
    EXPECT_EQ(trace, (Trace{"patrol begins"})) << "the first step runs inside Start";
    trace.clear();
    app->Step();
    app->Step();
    EXPECT_EQ(trace, (Trace{"Update", "patrol stops itself", "LateUpdate", "Update", "LateUpdate"}));
    EXPECT_FALSE(self->IsRunning());
}

TEST_F(Lifetime, ARoutineHostedByAnotherComponentStopsWithItsHost) {
    Gate& owner = MakeGate("Owner");
    Gate& host = MakeGate("Host");
    int live = 0;
    auto handle = Scheduler::Current().Start(host, owner.Guard(&live));
    app->Step(0.1);
    // Once inside Start and once in this frame, as the wait of 0.05 seconds is over within a step
    // of 0.1.
    EXPECT_EQ(owner.opened, 2);
    app->Destroy(host.Owner());
    app->Step(0.1);
    EXPECT_EQ(live, 1) << "destroyed at the end of the frame, after the routine point";
    app->Step(0.1);
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(owner.opened, 3);
}

TEST_F(Lifetime, AComponentDestroyedInsideItsOwnEventIsSafeForTheRestOfTheRaise) {
    Gate& gate = MakeGate("Gate");
    std::weak_ptr<Object> watch = gate.weak_from_this();
    Application* application = app.get();
    auto destroyer = std::make_shared<int>();
    // Handlers run in the order they were added, so this one destroys the gate before Heard has
    // its turn.
    gate.OnUsed.Add(destroyer, [application, &gate] { application->DestroyImmediate(gate.Owner()); });
    gate.OnUsed.Add(&gate, &Gate::Heard);  // Skipped: its owner is gone by then.
    auto used = gate.UseAfterAFrame();
    app->Step();
    ASSERT_TRUE(used.IsSucceeded());
    EXPECT_EQ(trace, (Trace{"Update", "used, and gone"}));
    EXPECT_TRUE(watch.expired());
}

TEST_F(Lifetime, DestroyingTheApplicationReleasesEveryFrameAndTheNextStartsClean) {
    Gate& gate = MakeGate("Gate");
    int live = 0;
    Scheduler::Current().Start(gate, gate.Guard(&live));
    auto forever = [](int* live) -> Task<> {
        FrameProbe probe(*live);
        while (true) co_await NextFrame{};
    }(&live);
    app->Step();
    // One probe lives in the routine and one in the task. Both loop without end, so only the
    // destruction of their frames can bring the count to 0.
    EXPECT_EQ(live, 2);
    app.reset();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(Scheduler::CurrentOrNull(), nullptr);

    app = std::make_unique<Application>(Application::Options{{}, 7, true});
    EXPECT_EQ(Scheduler::CurrentOrNull(), nullptr) << "made on first use";
    Gate& next = MakeGate("Next");
    auto task = next.OpenAfterAFrame();
    app->Step();
    EXPECT_EQ(task.Result(), 1);
}

}  // namespace
}  // namespace corvel::engine
