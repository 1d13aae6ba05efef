#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/core/BattleRoutine.h"
#include "foundation/async/IStackState.h"

namespace corvel {

class Battle;

/// Marks what may stand on a battle's phase stack.
class IBattlePhase {
public:
    virtual ~IBattlePhase() = default;
    virtual std::string ToString() const = 0;
};

/// The base of every battle phase: a routine whose body is the phase's rule, followed by a wait of at
/// most MaxDelayDuration for the delays that the view asks for.
class AbstractBattlePhase : public IBattlePhase,
                            public IStackState,
                            public std::enable_shared_from_this<AbstractBattlePhase> {
public:
    explicit AbstractBattlePhase(corvel::Battle* battle);

    void OnPushed() override {}
    void OnPopped() override {}

    corvel::Battle& Battle() const { return *battle; }
    /// The phase's own routine, stepped by the battle's stepper.
    BattleRoutine& Routine();
    virtual float MaxDelayDuration() const { return 30.f; }
    std::string ToString() const override;

protected:
    /// The phase's body.
    virtual BattleRoutine OnRun() = 0;

    corvel::Battle* battle;

private:
    // The run routine belongs to the phase, so it takes the phase by pointer rather than pinning it.
    static BattleRoutine Run(AbstractBattlePhase* phase);

    std::vector<BattleRoutine> delays;
    BattleRoutine enumerator;
};

/// The phase's class name, without its namespace.
std::string PhaseTypeName(const IBattlePhase& phase);

using BattlePhasePtr = std::shared_ptr<AbstractBattlePhase>;

}  // namespace corvel
