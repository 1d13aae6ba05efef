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

}  // namespace
}  // namespace corvel::engine
