/*
 * Steps coroutines through an explicit stack of frames, where each frame holds either a coroutine
 * handle or a wait condition. Update works on the top frame: a finished one is popped, a yielded
 * routine or condition is pushed, and the loop goes on until a real wait is left in current or the
 * stack is empty. Frame itself does not destroy its handle; Pop does, so every way of dropping a
 * coroutine must go through it.
 */
#include "engine/async/Routine.h"

namespace corvel::engine {

YieldInstruction::YieldInstruction(Routine nested) : value(std::make_unique<Routine>(std::move(nested))) {}
// Defined here because the variant holds a unique_ptr to Routine, which is still incomplete where
// the header declares this class.
YieldInstruction::YieldInstruction(YieldInstruction&&) noexcept = default;
YieldInstruction& YieldInstruction::operator=(YieldInstruction&&) noexcept = default;
YieldInstruction::~YieldInstruction() = default;

std::string_view YieldInstruction::TypeName() const {
    // GetKind casts the variant's index, so Kind must list its values in the order of the
    // variant's alternatives.
    switch (GetKind()) {
        case Kind::NextFrame:
            return "NextFrame";
        case Kind::Nested:
            return "Routine";
        case Kind::Condition:
            return "WaitCondition";
        case Kind::Seconds:
            return "WaitForSeconds";
        case Kind::RealSeconds:
            return "WaitForSecondsRealtime";
        case Kind::EndOfFrame:
            return "WaitForEndOfFrame";
    }
    return "YieldInstruction";
}

float YieldInstruction::Seconds() const {
    if (const auto* wait = std::get_if<WaitForSeconds>(&value)) return wait->seconds;
    if (const auto* wait = std::get_if<WaitForSecondsRealtime>(&value)) return wait->seconds;
    return 0;
}

Routine::Routine(Handle handle) {
    stack.push_back(Frame{handle, nullptr});
}

Routine::Routine(Routine&& other) noexcept
    : stack(std::move(other.stack)), current(std::move(other.current)) {
    other.stack.clear();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        Clear();
        stack = std::move(other.stack);
        other.stack.clear();
        current = std::move(other.current);
    }
    return *this;
}

Routine::~Routine() {
    Clear();
}

void Routine::Clear() {
    // Innermost first, as a call stack unwinds. A frame's locals may start or stop other routines,
    // but never touch this stack: it is stepped only from Update.
    while (!stack.empty()) Pop();
}

void Routine::Push(Frame frame) {
    stack.push_back(std::move(frame));
}

void Routine::Pop() {
    auto frame = std::move(stack.back());
    // The entry leaves the stack before its coroutine is destroyed, so destructors of the frame's
    // locals run with the stack already consistent.
    stack.pop_back();
    if (frame.handle) frame.handle.destroy();
}

bool Routine::Update() {
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.condition) {
            if (!top.condition->IsDone()) {
                // An empty instruction has kind NextFrame, so a scheduler tests the condition
                // again one frame later.
                current = {};
                return true;
            }
            Pop();
            continue;
        }
        // Also reached after a throw: the failed frame is still on top, and another Update pops it
        // and resumes its parent.
        if (top.handle.done()) {
            Pop();
            continue;
        }
        const Handle handle = top.handle;
        handle.resume();
        auto& promise = handle.promise();
        if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
        if (handle.done()) {
            Pop();
            continue;
        }
        YieldInstruction value = std::move(promise.yielded);
        HandleCurrent(value);
        if (auto* nested = std::get_if<std::unique_ptr<Routine>>(&value.value)) {
            // Take over the nested routine's stack, bottom first, so that its top runs next.
            auto frames = std::move((*nested)->stack);
            (*nested)->stack.clear();
            // With A on the stack and a yielded B, the result is A, B; a nested routine that has
            // already ended adds nothing, and A resumes at once.
            for (auto& frame : frames) Push(std::move(frame));
            continue;
        }
        if (auto* condition = std::get_if<WaitCondition>(&value.value)) {
            Push(Frame{nullptr, std::make_unique<WaitCondition>(std::move(*condition))});
            continue;
        }
        current = std::move(value);
        return true;
    }
    current = {};
    return false;
}

}  // namespace corvel::engine
