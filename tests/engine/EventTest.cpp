#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace corvel::engine {
namespace {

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
    event.Remove(listener.get(), &Listener::Hear);
    event.Raise(8);
    EXPECT_EQ(listener->heard, (std::vector<int>{7, 7, 8}));
}

TEST(Event, RaiseRunsOverASnapshot) {
    Event<int> event;
    auto listener = std::make_shared<Listener>();
    listener->event = &event;
    int added = 0;
    event.Add([&](int) { event.Add([&](int) { ++added; }); });
    event.Add(listener.get(), &Listener::HearAndLeave);
    event.Add(listener.get(), &Listener::Hear);
    event.Raise(1);
    EXPECT_EQ(added, 0);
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
    listener.reset();
    EXPECT_NO_THROW(event.Raise(4));
}

TEST(Event, DropsTheHandlersOfAGoneOwnerInsteadOfSkippingThemForEver) {
    Event<int> event;
    auto keeps = std::make_shared<Listener>();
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
        event.Raise(value + 1);
    });
    event.Raise(1);
    event.Raise(5);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_TRUE(event.Empty());
}

}  // namespace
}  // namespace corvel::engine
