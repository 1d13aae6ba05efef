/*
 * Describes the player's pending choice as a small class hierarchy, one class per kind of action.
 * PlayerFighterAI holds the choice through a pointer to the base and uses dynamic_cast to find out
 * whether it is an ability use. The abilities are raw pointers that are not owned here, so they
 * must outlive the action.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "data/battle/Index2.h"
#include "engine/core/Enum.h"

namespace corvel {

class Ability;

CORVEL_ENUM(ChosenAction, std::int32_t, SkipTurn = 0, UseAbility = 1, DiscardAbility = 2)

/// What the player chose to do with the team's turn.
class AbstractChosenAction {
public:
    explicit AbstractChosenAction(ChosenAction type) : actionType(type) {}
    // Being virtual, it lets an action be deleted through the base and gives the type the run-time
    // information that dynamic_cast needs.
    virtual ~AbstractChosenAction() = default;
    ChosenAction ActionType() const { return actionType; }

private:
    ChosenAction actionType;
};

class ChosenActionSkipTurn final : public AbstractChosenAction {
public:
    ChosenActionSkipTurn() : AbstractChosenAction(ChosenAction::SkipTurn) {}
};

class ChosenActionUseAbility final : public AbstractChosenAction {
public:
    ChosenActionUseAbility(corvel::Ability* ability, std::optional<Index2> spot)
        : AbstractChosenAction(ChosenAction::UseAbility), ability(ability), chosenSpot(spot) {}
    // The type is written corvel::Ability because this method's name hides the class inside this
    // scope.
    corvel::Ability* Ability() const { return ability; }
    // Empty when no cell was chosen; PlayerFighterAI::ChooseAttack then passes Index2::NONE on.
    std::optional<Index2> ChosenSpot() const { return chosenSpot; }

private:
    corvel::Ability* ability;
    std::optional<Index2> chosenSpot;
};

class ChosenActionDiscardAbility final : public AbstractChosenAction {
public:
    explicit ChosenActionDiscardAbility(corvel::Ability* ability)
        : AbstractChosenAction(ChosenAction::DiscardAbility), ability(ability) {}
    corvel::Ability* Ability() const { return ability; }

private:
    corvel::Ability* ability;
};

}  // namespace corvel
