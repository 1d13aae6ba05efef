#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/async/StateStack.h"

namespace corvel {
namespace {

using Trace = std::vector<std::string>;

struct Phase : AbstractStackState {
    Phase(std::string name, Trace* trace) : name(std::move(name)), trace(trace) {}
    void OnPushed() override { trace->push_back("pushed " + name); }
    void OnPopped() override { trace->push_back("popped " + name); }
    std::string name;
    Trace* trace;
};
struct Wave : Phase {
    using Phase::Phase;
};
struct Turn : Phase {
    using Phase::Phase;
};

struct StateStackTest : ::testing::Test {
    Trace trace;
    StateStack<Phase> stack;
    std::shared_ptr<Phase> a = std::make_shared<Wave>("A", &trace);
    std::shared_ptr<Phase> b = std::make_shared<Turn>("B", &trace);
    std::shared_ptr<Phase> c = std::make_shared<Turn>("C", &trace);

    void SetUp() override {
        stack.OnWillPush.Add([this](const auto& s) { trace.push_back("will push " + s->name); });
        stack.OnPushed.Add([this](const auto& s) { trace.push_back("on pushed " + s->name); });
        stack.OnWillPop.Add([this](const auto& s) { trace.push_back("will pop " + s->name); });
        stack.OnPopped.Add([this](const auto& s) { trace.push_back("on popped " + s->name); });
        for (const auto& s : {a, b, c}) stack.Push(s);
        trace.clear();
    }
};

TEST_F(StateStackTest, PushTellsTheStateBetweenTheTwoEvents) {
    auto d = std::make_shared<Phase>("D", &trace);
    stack.Push(d);
    EXPECT_EQ(trace, (Trace{"will push D", "pushed D", "on pushed D"}));
    EXPECT_EQ(stack.Current(), d);
    EXPECT_EQ(stack.Stack(), (std::vector<std::shared_ptr<Phase>>{d, c, b, a}));
    trace.clear();
    EXPECT_THROW(stack.Push(nullptr), std::invalid_argument);
    EXPECT_TRUE(trace.empty());
}

TEST_F(StateStackTest, PopThroughAStatePopsEachStateTopFirstWithItsEvents) {
    EXPECT_TRUE(stack.Pop(a, true));
    EXPECT_EQ(trace, (Trace{"will pop C", "popped C", "on popped C", "will pop B", "popped B", "on popped B",
                            "will pop A", "popped A", "on popped A"}));
    EXPECT_EQ(stack.Current(), nullptr);
    trace.clear();
    EXPECT_THROW(stack.Pop(), InvalidOperationError);
    EXPECT_TRUE(trace.empty()) << "an empty stack fails before any event";
}

TEST_F(StateStackTest, PopDownToLeavesTheStateOnTop) {
    stack.PopDownTo(b, true);
    EXPECT_EQ(stack.Current(), b);
    EXPECT_EQ(stack.Count(), 2u);
    stack.PopDownTo<Wave>(false);
    EXPECT_EQ(stack.Current(), a);
}

TEST_F(StateStackTest, AStateThatIsNotStoredChangesNothingOrEmptiesTheStackAndFails) {
    auto stranger = std::make_shared<Phase>("X", &trace);
    EXPECT_FALSE(stack.Pop(stranger, true));
    stack.PopDownTo(stranger, true);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(stack.Count(), 3u);
    EXPECT_THROW(stack.PopDownTo(stranger, false), InvalidOperationError);
    EXPECT_EQ(stack.Count(), 0u);
}

TEST_F(StateStackTest, TypedFormsFindTheTopmostStateOfAType) {
    EXPECT_EQ(stack.GetTopmostFromStack<Turn>(), c);
    EXPECT_EQ(stack.GetTopmostFromStack<Wave>(), a);
    EXPECT_TRUE(stack.IsInStack<Wave>());
    EXPECT_TRUE(stack.IsInStack(b));
    EXPECT_TRUE(stack.Pop<Turn>(true));
    EXPECT_EQ(stack.Current(), b);
    EXPECT_TRUE(stack.Pop<Wave>(true));
    EXPECT_EQ(stack.Count(), 0u);
    EXPECT_EQ(stack.GetTopmostFromStack<Wave>(), nullptr);
    EXPECT_FALSE(stack.Pop<Wave>(true));
}

}  // namespace
}  // namespace corvel
