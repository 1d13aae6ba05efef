#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/FakeFrames.h"
#include "engine/core/Event.h"
#include "foundation/async/DisposableSubscription.h"
#include "foundation/async/EventAwaiter.h"
#include "foundation/async/LazyAsync.h"

namespace corvel {
namespace {

using engine::Event;
using engine::NextFrame;
using engine::Task;
using engine::testing::FakeFrames;

/// A service with events, owned the way scene objects are.
struct Server : engine::Object {
    Event<std::string> OnLogin;
    Event<> OnStartup;
    Event<bool, std::string> OnLoginResult;
};

Task<std::string> AwaitLogin(std::shared_ptr<EventAwaiter<std::string>> awaiter,
                             std::vector<std::string>* trace) {
    auto name = co_await *awaiter;
    trace->push_back("resumed with " + name);
    co_return name;
}

TEST(EventAwaiter, KeepsTheFirstRaisingAndResumesAtTheNextPollNotInsideTheRaise) {
    FakeFrames frames;
    auto server = std::make_shared<Server>();
    std::vector<std::string> trace;
    auto awaiter = EventAwaiter<std::string>::Create(*server, &Server::OnLogin);
    EXPECT_EQ(server->OnLogin.Count(), 1u);
    auto login = AwaitLogin(awaiter, &trace);

    server->OnLogin.Raise("ayla");
    EXPECT_TRUE(awaiter->IsComplete());
    EXPECT_TRUE(trace.empty()) << "nothing resumes inside the raise";
    EXPECT_EQ(server->OnLogin.Count(), 0u) << "the first raising unsubscribes";
    server->OnLogin.Raise("bren");
    EXPECT_EQ(awaiter->Args(), "ayla");

    frames.Frame();
    EXPECT_EQ(login.Result(), "ayla");
    EXPECT_EQ(trace, (std::vector<std::string>{"resumed with ayla"}));
    EXPECT_TRUE(AwaitLogin(awaiter, &trace).IsDone())
        << "a complete awaiter is awaited at once, any number of times";
}

TEST(EventAwaiter, DisposingReleasesPendingWaitsWithTheDefaultValueAtTheNextFrame) {
    FakeFrames frames;
    auto server = std::make_shared<Server>();
    std::vector<std::string> trace;
    auto awaiter = EventAwaiter<std::string>::Create(*server, &Server::OnLogin);
    auto login = AwaitLogin(awaiter, &trace);
    awaiter->Dispose();
    awaiter->Dispose();
    EXPECT_EQ(server->OnLogin.Count(), 0u);
    EXPECT_FALSE(login.IsDone());
    frames.Frame();
    EXPECT_EQ(login.Result(), "");
    EXPECT_FALSE(awaiter->IsComplete());

    auto fired = EventAwaiter<std::string>::Create(*server, &Server::OnLogin);
    server->OnLogin.Raise("cato");
    fired->Dispose();
    EXPECT_TRUE(fired->IsComplete());
    EXPECT_EQ(fired->Args(), "") << "Dispose clears the argument";
}

TEST(EventAwaiter, AWaitPollsSafelyAfterItsAwaiterIsGone) {
    FakeFrames frames;
    auto server = std::make_shared<Server>();
    auto awaiter = EventAwaiter<std::string>::Create(*server, &Server::OnLogin);
    auto login = awaiter->WaitUntilComplete();
    auto started = EventAwaiter<>::Create(*server, &Server::OnStartup);
    auto startup = started->WaitUntilComplete();
    awaiter.reset();  // The last owner lets go: it disposes itself.
    started.reset();
    EXPECT_EQ(server->OnLogin.Count(), 0u);
    frames.Frames(2);  // The disposal ends the waits in the next frames.
    EXPECT_EQ(login.Result(), "");
    EXPECT_TRUE(startup.IsDone());
}

TEST(EventAwaiter, AHandlerThatDestroysTheAwaiterMidRaiseLeavesTheRaiseSafe) {
    FakeFrames frames;
    auto server = std::make_shared<Server>();
    std::shared_ptr<EventAwaiter<std::string>> awaiter;
    auto token = std::make_shared<int>();
    // Added first, so it runs first; the awaiter's handler, removed by then, still runs from the snapshot.
    server->OnLogin.Add(token, [&awaiter](const std::string&) { awaiter.reset(); });
    awaiter = EventAwaiter<std::string>::Create(*server, &Server::OnLogin);
    auto wait = awaiter->WaitUntilComplete();
    server->OnLogin.Raise("dara");
    EXPECT_EQ(server->OnLogin.Count(), 1u);
    frames.Frame();
    EXPECT_EQ(wait.Result(), "") << "the awaiter was gone before its handler ran";
}

TEST(EventAwaiter, AdaptsAHandlerToAnotherEventShapeAndOutlivesTheEventsOwner) {
    FakeFrames frames;
    auto server = std::make_shared<Server>();
    using Failure = EventAwaiter<std::string>;
    auto failed = Failure::Create<EventHandler<bool, std::string>>(
        [](Failure::Handler handler) {
            return EventHandler<bool, std::string>{handler.token,
                                                   [handler](bool success, std::string message) {
                                                       if (!success) handler.function(std::move(message));
                                                   }};
        },
        [server](const EventHandler<bool, std::string>& handler) {
            server->OnLoginResult.Add(handler.token, handler.function);
        },
        [server](const EventHandler<bool, std::string>& handler) {
            server->OnLoginResult.RemoveOwner(handler.token.get());
        });
    server->OnLoginResult.Raise(true, "welcome");
    EXPECT_FALSE(failed->IsComplete());
    server->OnLoginResult.Raise(false, "wrong password");
    EXPECT_EQ(failed->Args(), "wrong password");
    EXPECT_EQ(server->OnLoginResult.Count(), 0u);

    auto gone = std::make_shared<Server>();
    auto orphan = EventAwaiter<>::Create(*gone, &Server::OnStartup);
    gone.reset();
    orphan->Dispose();  // Nothing left to unsubscribe from.
    EXPECT_FALSE(orphan->IsComplete());
}

TEST(DisposableSubscription, AttachesForItsLifeAndDetachesOnce) {
    Event<int> event;
    int heard = 0;
    int removals = 0;
    int id = 0;
    {
        DisposableSubscription subscription([&] { id = event.Add([&](int) { ++heard; }); },
                                            [&] { ++removals, event.Remove(id); });
        event.Raise(1);
        subscription.Dispose();
        subscription.Dispose();
        event.Raise(2);
    }
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(removals, 1);
    {
        DisposableSubscription scoped([&] { id = event.Add([&](int) { ++heard; }); },
                                      [&] { event.Remove(id); });
    }
    event.Raise(3);
    EXPECT_EQ(heard, 1);
}

Task<int> Produce(int* runs) {
    ++*runs;
    co_await NextFrame{};
    co_return 42;
}

TEST(LazyAsync, StartsOnFirstUseAndSharesOneTask) {
    FakeFrames frames;
    engine::testing::LoggedErrors errors;
    int runs = 0;
    LazyAsync<int> unused([&runs] { return Produce(&runs); });
    LazyAsync<int> value([&runs] { return Produce(&runs); });
    EXPECT_EQ(runs, 0);
    auto first = value.GetAwaiter();
    auto second = value.GetAwaiter();
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(value.WaitForValue("loaded at start-up"),
                 AsyncUtil::TaskDidNotProvideImmediateResultException);
    frames.Frame();
    EXPECT_EQ(first.Result(), 42);
    EXPECT_EQ(second.Result(), 42);
    EXPECT_EQ(value.WaitForValue("loaded at start-up"), 42);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(unused.HasStarted());
    EXPECT_EQ(errors.lines.size(), 1u) << "the early WaitForValue was reported";
}

}  // namespace
}  // namespace corvel
