#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "battle/fighters/ChosenAction.h"
#include "data/battle/Index2.h"

namespace corvel {

class Ability;
class AbstractFighter;
class Battle;
class BattlePlayer;
class EnemyFighter;
class IAbilitySource;
namespace engine {
class Random;
}

/// A fighter's decision maker: which abilities to use this turn, in order, and at which cell.
class FighterAI {
public:
    virtual ~FighterAI() = default;
    virtual void ChooseAttack(IAbilitySource* source, Battle& battle, std::vector<Ability*>& chosenAbilities,
                              Index2& position) = 0;
};

/// Uses every ready ability of its enemy; each finds its own targets.
class MonsterFighterAI final : public FighterAI {
public:
    explicit MonsterFighterAI(EnemyFighter* parent) : parent(parent) {}
    void ChooseAttack(IAbilitySource* source, Battle& battle, std::vector<Ability*>& chosenAbilities,
                      Index2& position) override;

private:
    EnemyFighter* parent;
};

/// Never acts.
class NullFighterAI final : public FighterAI {
public:
    void ChooseAttack(IAbilitySource* source, Battle& battle, std::vector<Ability*>& chosenAbilities,
                      Index2& position) override;
};

/// Holds the action the player chose in the HUD until the player's turn takes it; shared by the hero and
/// every ally.
class PlayerFighterAI final : public FighterAI {
public:
    explicit PlayerFighterAI(BattlePlayer* player) : battlePlayer(player) {}

    const std::shared_ptr<AbstractChosenAction>& GetChosenAction() const { return chosenAction; }
    /// Refuses a missing ability, a second choice while one is pending, and a use that is not valid.
    bool TryToChooseAction(Ability* ability, std::optional<Index2> spot);
    void ChooseAction(std::shared_ptr<AbstractChosenAction> action) { chosenAction = std::move(action); }
    void CleanupTarget() { chosenAction.reset(); }
    void ChooseAttack(IAbilitySource* source, Battle& battle, std::vector<Ability*>& chosenAbilities,
                      Index2& position) override;

private:
    BattlePlayer* battlePlayer;
    std::shared_ptr<AbstractChosenAction> chosenAction;
};

/// Moves a random multi-hit off a fighter that it keeps picking, with a chance that grows with each
/// repeat. One state lives for one targeting pass.
class MercyTargetingState {
public:
    void Run(engine::Random& random, AbstractFighter*& target,
             const std::vector<AbstractFighter*>& potentialTargets);

private:
    AbstractFighter* lastTargetedFighter = nullptr;
    int consecutiveTimeTargeted = 0;
};

}  // namespace corvel
