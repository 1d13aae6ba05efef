#include "battle/core/BattleRoutine.h"

#include "battle/phases/BattlePhase.h"

namespace corvel {

bool BattleRoutine::Step() {
    if (Done()) return false;
    // The frame must outlive its own step: the step may take this routine off every stack.
    const auto keep = frame;
    auto& promise = keep->handle.promise();
    promise.Set(Yielded::Nothing);
    keep->handle.resume();
    if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
    return !keep->handle.done();
}

std::shared_ptr<AbstractBattlePhase> BattleRoutine::TakePhase() {
    if (!frame) return nullptr;
    return std::move(frame->handle.promise().phase);
}

BattleRoutine BattleRoutine::TakeRoutine() {
    if (!frame) return {};
    return BattleRoutine(std::move(frame->handle.promise().nested));
}

}  // namespace corvel
