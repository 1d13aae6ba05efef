/*
 * Steps Routine coroutines by hand through Update(), with no scheduler and no clock, so a timed
 * wait is only a value to inspect and the next Update goes on at once. Update answers true while
 * the routine is suspended at a yield and false once it has ended; Current and Depth show what it
 * waits for and how many routines are nested. The coroutines write to a Trace owned by the test,
 * which must outlive them, and the order of its entries shows what ran in which call.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Routine.h"

namespace corvel::engine {
namespace {

using Trace = std::vector<std::string>;

Routine Nested(Trace* trace, int waits) {
    trace->push_back("nested begins");
    for (int i = 0; i < waits; ++i) {
        // The lengths count up, 1 s and then 2 s, so a test can tell from Current() which pass of
        // the loop is waiting.
        co_yield WaitForSeconds{static_cast<float>(i + 1)};
        trace->push_back("nested resumes");
    }
    trace->push_back("nested ends");
}

Routine Parent(Trace* trace, int nestedWaits) {
    trace->push_back("parent begins");
    co_yield Nested(trace, nestedWaits);
    trace->push_back("parent resumes");
    co_yield {};
    trace->push_back("parent ends");
}

TEST(Routine, RunsANestedRoutineInTheSameStepAndResumesItsParentWhenItEnds) {
    Trace trace;
    Routine routine = Parent(&trace, 2);
    EXPECT_TRUE(trace.empty()) << "a routine takes its first step when first updated";

    ASSERT_TRUE(routine.Update());
    EXPECT_EQ(routine.Current().GetKind(), YieldInstruction::Kind::Seconds);
    EXPECT_EQ(routine.Current().Seconds(), 1.0f);
    EXPECT_EQ(routine.Depth(), 2u);
    ASSERT_TRUE(routine.Update());
    EXPECT_EQ(routine.Current().Seconds(), 2.0f);
    EXPECT_EQ(trace, (Trace{"parent begins", "nested begins", "nested resumes"}));

    ASSERT_TRUE(routine.Update());  // The nested routine ends and the parent goes on in this same call.
    EXPECT_EQ(routine.Current().GetKind(), YieldInstruction::Kind::NextFrame);
    EXPECT_EQ(trace.back(), "parent resumes");
    EXPECT_FALSE(routine.Update());
    EXPECT_EQ(trace.back(), "parent ends");
    EXPECT_TRUE(routine.HasEnded());
    EXPECT_FALSE(routine.Update()) << "an ended routine says so again";
}

TEST(Routine, NestedWorkAndConditionsThatNeedNoWaitCostNoStep) {
    Trace trace;
    bool open = false;
    // The lambda takes its data as parameters, which are copied into the coroutine frame; captures
    // would stay in the temporary closure, gone before the first Update.
    auto routine = [](Trace* trace, bool* open) -> Routine {
        co_yield Nested(trace, 0);
        co_yield Routine();
        co_yield WaitUntil([] { return true; });
        trace->push_back("before the door");
        co_yield WaitUntil([open] { return *open; });
        trace->push_back("through the door");
    }(&trace, &open);
    // The door is still shut, so this one call stops there after passing three yields.
    ASSERT_TRUE(routine.Update());
    EXPECT_EQ(trace, (Trace{"nested begins", "nested ends", "before the door"}));
    EXPECT_EQ(routine.Current().GetKind(), YieldInstruction::Kind::NextFrame)
        << "a waiting condition yields nothing";
    EXPECT_TRUE(routine.Update());
    open = true;
    EXPECT_FALSE(routine.Update());
    EXPECT_EQ(trace.back(), "through the door");
}

TEST(Routine, AnExceptionLeavesTheCallAndTheRoutineThatThrewHasEnded) {
    Trace trace;
    auto routine = [](Trace* trace) -> Routine {
        co_yield [](Trace* trace) -> Routine {
            co_yield {};
            throw std::runtime_error("the nested one broke");
        }(trace);
        trace->push_back("parent goes on");
    }(&trace);
    ASSERT_TRUE(routine.Update());
    EXPECT_THROW(routine.Update(), std::runtime_error);
    EXPECT_EQ(routine.Depth(), 2u) << "the routine that failed stays on top";
    // The failed routine counts as ended, so this call resumes the parent, which runs to its end
    // and so answers false.
    EXPECT_FALSE(routine.Update());
    EXPECT_EQ(trace, (Trace{"parent goes on"}));
}

class SkipsTimedWaits final : public Routine {
public:
    explicit SkipsTimedWaits(Routine routine) : Routine(std::move(routine)) {}

protected:
    // The hook gets the yielded value by reference, and what it leaves there is what Current()
    // answers.
    void HandleCurrent(YieldInstruction& value) override {
        if (value.GetKind() == YieldInstruction::Kind::Seconds) value = NextFrame{};
    }
};

TEST(Routine, HandleCurrentMayReplaceEachYieldedValue) {
    Trace trace;
    SkipsTimedWaits routine(Nested(&trace, 1));
    ASSERT_TRUE(routine.Update());
    EXPECT_EQ(routine.Current().GetKind(), YieldInstruction::Kind::NextFrame);
}

}  // namespace
}  // namespace corvel::engine
