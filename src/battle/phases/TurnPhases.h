#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/core/FighterTeam.h"
#include "battle/phases/BattlePhase.h"
#include "data/battle/Index2.h"
#include "engine/core/Enum.h"

namespace corvel {

class Ability;
class ChosenActionDiscardAbility;
class IFighter;

/// One side's turn in a round: damage and healing over time, then the team's action, then the end of
/// turn (buff durations, pending buffs, cooldowns).
CORVEL_ENUM(TeamType, std::int32_t, Player = 0, Monster = 1)

class TeamTurnPhase : public AbstractBattlePhase {
public:
    TeamTurnPhase(TeamType type, FighterTeam currentTeam, FighterTeam otherTeam, corvel::Battle* battle);

    bool TurnConsumed = false;
    TeamType TurnType() const { return turnType; }
    const FighterTeam& CurrentTeam() const { return currentTeam; }
    const FighterTeam& OtherTeam() const { return otherTeam; }
    std::string ToString() const override;

protected:
    virtual BattleRoutine DoTeamAction() = 0;

private:
    BattleRoutine OnRun() override;
    void EndOfTurn();

    TeamType turnType;
    FighterTeam currentTeam;
    FighterTeam otherTeam;
};

class PlayerTeamTurnPhase final : public TeamTurnPhase {
public:
    PlayerTeamTurnPhase(FighterTeam currentTeam, FighterTeam otherTeam, corvel::Battle* battle)
        : TeamTurnPhase(TeamType::Player, std::move(currentTeam), std::move(otherTeam), battle) {}

private:
    BattleRoutine DoTeamAction() override;
};

class EnemyTeamTurnPhase final : public TeamTurnPhase {
public:
    EnemyTeamTurnPhase(FighterTeam currentTeam, FighterTeam otherTeam, corvel::Battle* battle)
        : TeamTurnPhase(TeamType::Monster, std::move(currentTeam), std::move(otherTeam), battle) {}

private:
    BattleRoutine DoTeamAction() override;
};

/// Runs the buffs cast by the acting side: every heal over time first, then the rest.
class ApplyDotsAndHotsPhase final : public AbstractBattlePhase {
public:
    ApplyDotsAndHotsPhase(FighterTeam team, corvel::Battle* battle)
        : AbstractBattlePhase(battle), currentTeam(std::move(team)) {}

private:
    BattleRoutine OnRun() override;
    FighterTeam currentTeam;
};

/// Waits, one frame at a time, for the player to choose; the board takes selections meanwhile.
class WaitToChooseAttackPhase final : public AbstractBattlePhase {
public:
    using AbstractBattlePhase::AbstractBattlePhase;

private:
    BattleRoutine OnRun() override;
};

/// One fighter's turn: its AI's abilities, or a skip.
class FighterTurnPhase final : public AbstractBattlePhase {
public:
    FighterTurnPhase(IFighter* fighter, corvel::Battle* battle)
        : AbstractBattlePhase(battle), fighter(fighter) {}
    IFighter* CurrentFighter() const { return fighter; }

private:
    BattleRoutine OnRun() override;
    IFighter* fighter;
};

class UseAbilityPhase final : public AbstractBattlePhase {
public:
    UseAbilityPhase(IFighter* fighter, Ability* ability, Index2 position, corvel::Battle* battle)
        : AbstractBattlePhase(battle), currentFighter(fighter), ability(ability), position(position) {}

    IFighter* currentFighter;
    Ability* ability;
    Index2 position;

private:
    BattleRoutine OnRun() override;
};

/// Does nothing itself: while it stands, the view's delays hold the battle until the attack is shown.
class WaitForAttackToFinishPhase final : public AbstractBattlePhase {
public:
    using AbstractBattlePhase::AbstractBattlePhase;

private:
    BattleRoutine OnRun() override;
};

class SkipTurnPhase final : public AbstractBattlePhase {
public:
    SkipTurnPhase(IFighter* fighter, corvel::Battle* battle)
        : AbstractBattlePhase(battle), fighter(fighter) {}

private:
    BattleRoutine OnRun() override;
    IFighter* fighter;
};

class DiscardAbilityPhase final : public AbstractBattlePhase {
public:
    DiscardAbilityPhase(std::shared_ptr<ChosenActionDiscardAbility> action, corvel::Battle* battle)
        : AbstractBattlePhase(battle), playerAction(std::move(action)) {}

private:
    BattleRoutine OnRun() override;
    std::shared_ptr<ChosenActionDiscardAbility> playerAction;
};

}  // namespace corvel
