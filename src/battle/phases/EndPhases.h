#pragma once

#include <memory>

#include "battle/phases/BattlePhase.h"

namespace corvel {

/// The end of a won battle, after the last wave. A group battle first waits for the server to confirm
/// that the bosses are dead.
class CompleteBattlePhase final : public AbstractBattlePhase {
public:
    explicit CompleteBattlePhase(corvel::Battle* battle, bool groupBattle = false)
        : AbstractBattlePhase(battle), groupBattle(groupBattle) {}

private:
    BattleRoutine OnRun() override;
    bool groupBattle;
};

/// The end of a battle whose allies have all fallen.
class LoseBattlePhase final : public AbstractBattlePhase {
public:
    using AbstractBattlePhase::AbstractBattlePhase;

private:
    BattleRoutine OnRun() override;
};

/// The end of a battle that the player gave up.
class ConcedeBattlePhase final : public AbstractBattlePhase {
public:
    using AbstractBattlePhase::AbstractBattlePhase;

private:
    BattleRoutine OnRun() override;
};

/// A win reported without fighting; for development only, and bound to no control that ships.
class CheatBattlePhase final : public AbstractBattlePhase {
public:
    using AbstractBattlePhase::AbstractBattlePhase;

private:
    BattleRoutine OnRun() override;
};

/// Chooses the phase that completes a battle after its last wave.
class IBattleCompleteStrategy {
public:
    virtual ~IBattleCompleteStrategy() = default;
    virtual std::shared_ptr<AbstractBattlePhase> CompleteBattle(corvel::Battle& battle, bool groupBattle) = 0;
};

class NormalBattleCompleteStrategy final : public IBattleCompleteStrategy {
public:
    std::shared_ptr<AbstractBattlePhase> CompleteBattle(corvel::Battle& battle, bool groupBattle) override {
        return std::make_shared<CompleteBattlePhase>(&battle, groupBattle);
    }
};

}  // namespace corvel
