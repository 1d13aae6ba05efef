/*
 * Checks the event class: the order of calls, removal, the lifetime of handlers, and changes made
 * while a raise is running. A raise works on the handlers present when it began, so adding or
 * removing handlers, or destroying the event, does not disturb it. Handlers can be tied to an
 * owner or to a Lifetime and drop out when that ends. Most tests record calls in a vector, so that
 * order and number are checked together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace corvel::engine {
namespace {

// The tests hold this in a shared_ptr and pass the raw pointer to the event, and the
// shared_from_this base is what links that pointer to its shared ownership. The event pointer must
// be set before HearAndLeave is called.
struct Listener : std::enable_shared_from_this<Listener> {
    std::vector<int> heard;
    Event<int>* event = nullptr;
    void Hear(int value) { heard.push_back(value); }
    void HearAndLeave(int value) {
        heard.push_back(value);
        event->Remove(this, &Listener::HearAndLeave);
    }
};

TEST(Event, RaisesInOrderAndCountsDuplicates) {
    Event<int> event;
    auto listener = std::make_shared<Listener>();
    std::vector<int> order;
    event.Add([&](int v) { order.push_back(1); });
    event.Add(listener.get(), &Listener::Hear);
    event.Add(listener.get(), &Listener::Hear);
    event.Add([&](int v) { order.push_back(2); });
    event.Raise(7);
    EXPECT_EQ(listener->heard, (std::vector<int>{7, 7}));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Remove takes away one of the two equal handlers, so the next raise is heard once.
    event.Remove(listener.get(), &Listener::Hear);
    event.Raise(8);
    EXPECT_EQ(listener->heard, (std::vector<int>{7, 7, 8}));
}

TEST(Event, RaiseRunsOverASnapshot) {
    Event<int> event;
    auto listener = std::make_shared<Listener>();
    listener->event = &event;
    int added = 0;
    // Each raise adds one more counter, which is first called in the following raise. That is why
    // added is 0 after the first raise and 1 after the second, although two counters exist by
    // then.
    event.Add([&](int) { event.Add([&](int) { ++added; }); });
    event.Add(listener.get(), &Listener::HearAndLeave);
    event.Add(listener.get(), &Listener::Hear);
    event.Raise(1);
    EXPECT_EQ(added, 0);
    // One entry comes from HearAndLeave and one from Hear. Removing the first handler in the
    // middle of the raise does not make the raise skip the next one.
    EXPECT_EQ(listener->heard, (std::vector<int>{1, 1}));
    event.Raise(2);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(listener->heard, (std::vector<int>{1, 1, 2}));
}

TEST(Event, SkipsHandlersWhoseOwnerIsGoneAndCopiesHandlers) {
    Event<int> event;
    auto listener = std::make_shared<Listener>();
    event.Add(listener.get(), &Listener::Hear);
    Event<int> copy = event;
    copy.Raise(3);
    EXPECT_EQ(listener->heard, (std::vector<int>{3}));
    // The event does not keep its listener alive: this reset destroys it, and the raise that
    // follows must pass over its handler.
    listener.reset();
    EXPECT_NO_THROW(event.Raise(4));
}

TEST(Event, DropsTheHandlersOfAGoneOwnerInsteadOfSkippingThemForEver) {
    Event<int> event;
    auto keeps = std::make_shared<Listener>();
    // Each owner dies at the end of its round and leaves two handlers behind, 100 in all. The
    // count is 1 before any raise, so clearing them does not depend on raising the event.
    for (int i = 0; i < 50; ++i) {
        auto passing = std::make_shared<Listener>();
        event.Add(passing.get(), &Listener::Hear);
        event.Add(passing.get(), [](int) { FAIL() << "a gone owner's function ran"; });
    }
    event.Add(keeps.get(), &Listener::Hear);
    EXPECT_EQ(event.Count(), 1u) << "fifty gone owners leave nothing behind";
    event.Raise(5);
    EXPECT_EQ(keeps->heard, (std::vector<int>{5}));
}

TEST(Event, AHandlerBoundToALifetimeEndsWhenItIsRenewedSoASecondSetUpHearsOnce) {
    Event<int> event;
    auto listener = std::make_shared<Listener>();
    Lifetime setup;
    int heardByFunction = 0;
    const auto setUp = [&] {
        // Renewing first ends the handlers of the previous setup, so the setup can be repeated
        // without hearing anything twice. The listener itself stays alive throughout, so it is the
        // Lifetime that ends them and not the owner.
        setup.Renew();
        event.Add(listener.get(), &Listener::Hear, setup);
        event.Add(setup, [&](int) { ++heardByFunction; });
    };
    setUp();
    setUp();
    event.Raise(1);
    EXPECT_EQ(listener->heard, (std::vector<int>{1}));
    EXPECT_EQ(heardByFunction, 1);
    setup.Renew();
    event.Raise(2);
    EXPECT_EQ(listener->heard, (std::vector<int>{1})) << "a renewed span ends what was bound to it";
    EXPECT_TRUE(event.Empty());
}

TEST(Event, ListeningAgainLeavesOneHandlerForTheOwnerAndMethod) {
    Event<int> event;
    auto listener = std::make_shared<Listener>();
    event.Listen(listener.get(), &Listener::Hear);
    // Unlike Add, which would leave two handlers, a second Listen with the same owner and method
    // leaves one.
    event.Listen(listener.get(), &Listener::Hear);
    event.Raise(3);
    EXPECT_EQ(listener->heard, (std::vector<int>{3}));
    listener = std::make_shared<Listener>();
    event.Listen(listener.get(), &Listener::Hear);
    event.Raise(4);
    EXPECT_EQ(listener->heard, (std::vector<int>{4})) << "a new owner at the old address is a new listener";
}

TEST(Event, AOnceHandlerRunsAtTheNextRaiseOnlyEvenWhenRaisedFromInside) {
    Event<int> event;
    std::vector<int> heard;
    event.AddOnce([&](int value) {
        heard.push_back(value);
        // The handler is already gone when it runs. If it were removed only after its call, this
        // nested raise would call it again without end.
        event.Raise(value + 1);
    });
    event.Raise(1);
    event.Raise(5);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_TRUE(event.Empty());
}

TEST(Event, ACopyAndItsOriginalChangeApartEvenInsideARaise) {
    Event<int> event;
    std::vector<std::string> heard;
    event.Add([&](int v) { heard.push_back("first " + std::to_string(v)); });
    Event<int> copy = event;
    copy.Add([&](int v) { heard.push_back("copy's " + std::to_string(v)); });
    // Add returns a number that names this one handler, which allows a lambda to be removed later.
    const int second = event.Add([&](int v) { heard.push_back("second " + std::to_string(v)); });
    event.Raise(1);
    copy.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1", "first 2", "copy's 2"}));

    // A handler that changes its event while it is raised changes neither the raise nor the copy.
    heard.clear();
    event.Add([&](int v) {
        event.Remove(second);
        // Adding the event to itself must work on a fixed list, or it would go on appending what
        // it has just added. With second removed, first and third become first, third, first,
        // third, which is what the next raise hears.
        event.AddAll(event);
        copy.Clear();
        heard.push_back("third " + std::to_string(v));
    });
    // The copy is made after the third handler was added and holds all three, so the Clear inside
    // the raise has something to empty.
    copy = event;
    event.Raise(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 3", "second 3", "third 3"}));
    heard.clear();
    event.Raise(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 4", "third 4", "first 4", "third 4"}));
    EXPECT_TRUE(copy.Empty());
}

TEST(Event, AHandlerMayEndItsOwnEventOrALaterHandlersOwner) {
    struct Holder {
        Event<int> event;
    };
    auto holder = std::make_unique<Holder>();
    auto later = std::make_shared<Listener>();
    std::vector<std::string> heard;
    holder->event.Add([&](int) {
        heard.push_back("ends the owner");
        // Hear was in the snapshot, but its owner is gone by the time its turn comes, so owners
        // are tested just before each call and not only when the raise begins.
        later.reset();
    });
    holder->event.Add(later.get(), &Listener::Hear);
    holder->event.Add([&](int) {
        heard.push_back("ends the event");
        // This destroys the event while its own Raise is still running. The remaining handlers
        // must therefore be held by the raise itself, and Raise must not touch the event's members
        // afterwards.
        holder.reset();
    });
    holder->event.Add([&](int) { heard.push_back("still in the snapshot"); });
    holder->event.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"ends the owner", "ends the event", "still in the snapshot"}));
}

}  // namespace
}  // namespace corvel::engine
