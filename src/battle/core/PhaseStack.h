#pragma once

#include "battle/phases/BattlePhase.h"
#include "foundation/async/StateStack.h"

namespace corvel {

/// The battle's stack of active phases, telling the rest of the program what the battle is doing. Its
/// handlers run in the order they were added; the battle adds its own first.
class PhaseStack final : public StateStack<AbstractBattlePhase> {
public:
    /// The phase nearest the top that is a T, or none; the stack keeps it alive.
    template <class T>
    T* GetTopmost() const {
        return this->template GetTopmostFromStack<T>().get();
    }
};

}  // namespace corvel
