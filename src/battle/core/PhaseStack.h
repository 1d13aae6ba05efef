#pragma once

#include <memory>
#include <vector>

#include "battle/phases/BattlePhase.h"
#include "engine/core/Event.h"

namespace corvel {

/// The battle's stack of active phases, telling the rest of the program what the battle is doing. Its
/// handlers run in the order they were added; the battle adds its own first.
class PhaseStack {
public:
    engine::Event<const BattlePhasePtr&> OnWillPush;
    engine::Event<const BattlePhasePtr&> OnPushed;
    engine::Event<const BattlePhasePtr&> OnWillPop;
    engine::Event<const BattlePhasePtr&> OnPopped;

    void Push(BattlePhasePtr phase);
    BattlePhasePtr Pop();
    /// Pops until the phase is on top; with onlyIfInStack, nothing when it is absent.
    void PopDownTo(const BattlePhasePtr& phase, bool onlyIfInStack);
    template <class T>
    void PopDownTo(bool onlyIfInStack) {
        if (auto* topmost = GetTopmost<T>()) {
            PopDownTo(topmost->shared_from_this(), onlyIfInStack);
        } else if (!onlyIfInStack) {
            while (!phases.empty()) Pop();
        }
    }
    bool IsInStack(const AbstractBattlePhase* phase) const;
    template <class T>
    T* GetTopmost() const {
        for (auto it = phases.rbegin(); it != phases.rend(); ++it) {
            if (auto* typed = dynamic_cast<T*>(it->get())) return typed;
        }
        return nullptr;
    }
    /// Top first.
    std::vector<BattlePhasePtr> Stack() const { return {phases.rbegin(), phases.rend()}; }
    bool Empty() const { return phases.empty(); }

private:
    std::vector<BattlePhasePtr> phases;
};

}  // namespace corvel
