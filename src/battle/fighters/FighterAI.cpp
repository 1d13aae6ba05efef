/*
 * Decides which abilities a fighter uses on its turn. Enemies take all their usable abilities,
 * while the player's side waits for a choice that TryToChooseAction checks and stores and
 * ChooseAttack later hands over. Both clear the caller's list before filling it and use
 * Index2::NONE for "no cell". Separately, MercyTargetingState steers repeated random hits away
 * from the same target.
 */
#include "battle/fighters/FighterAI.h"

#include <algorithm>
#include <stdexcept>

#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/EnemyFighter.h"
#include "engine/core/Random.h"

namespace corvel {

// The abilities are returned in the order the enemy lists them, as pointers the enemy still owns.
void MonsterFighterAI::ChooseAttack(IAbilitySource*, Battle&, std::vector<Ability*>& chosenAbilities,
                                    Index2& position) {
    chosenAbilities.clear();
    for (const auto& ability : parent->Abilities) {
        if (ability->IsUsable()) chosenAbilities.push_back(ability.get());
    }
    position = Index2::NONE;
}

void NullFighterAI::ChooseAttack(IAbilitySource*, Battle&, std::vector<Ability*>& chosenAbilities,
                                 Index2& position) {
    chosenAbilities.clear();
    position = Index2::NONE;
}

// Validity is checked against the ability's own source; whether that source has the turn is
// checked later, in ChooseAttack.
bool PlayerFighterAI::TryToChooseAction(Ability* ability, std::optional<Index2> spot) {
    if (!ability || chosenAction) return false;
    const Index2 position = spot.value_or(Index2::NONE);
    if (!ability->IsValidUse(battlePlayer->GetBattle(), ability->Source(), position)) return false;
    chosenAction = std::make_shared<ChosenActionUseAbility>(ability, spot);
    return true;
}

void PlayerFighterAI::ChooseAttack(IAbilitySource*, Battle& battle, std::vector<Ability*>& chosenAbilities,
                                   Index2& position) {
    position = Index2::NONE;
    // The cast gives null both for no action and for a skip or discard, so those must be handled
    // before this call or it throws.
    const auto* use = dynamic_cast<const ChosenActionUseAbility*>(chosenAction.get());
    if (!use) {
        const std::string kind =
            chosenAction ? engine::EnumName(chosenAction->ActionType()) : std::string("none");
        throw std::invalid_argument("Chosen action " + kind + " is not UseAbility");
    }
    auto* current = battle.CurrentFighter();
    auto* source = use->Ability()->Source();
    // The current fighter is converted to IAbilitySource first, so that both sides compare the
    // same base of the object.
    if (source != static_cast<IAbilitySource*>(current)) {
        throw std::invalid_argument(
            "Chosen action source: " + (source ? source->GetAbilitySourceID() : "none") +
            " is not the current fighter: " + (current ? current->GetAbilitySourceID() : "none"));
    }
    chosenAbilities.clear();
    // If the fighter can't attack, the list comes back empty and the action stays pending.
    if (current->CanAttack(battle, *use->Ability())) {
        position = use->ChosenSpot().value_or(Index2::NONE);
        chosenAbilities.push_back(use->Ability());
        // The reset comes last, because it can destroy the action that use points to.
        chosenAction.reset();
    }
}

// Call once per hit with the target just picked; it may replace that target. A different target
// from last time restarts the count at 1.
void MercyTargetingState::Run(engine::Random& random, AbstractFighter*& target,
                              const std::vector<AbstractFighter*>& potentialTargets) {
    if (target != lastTargetedFighter) {
        lastTargetedFighter = target;
        consecutiveTimeTargeted = 1;
        return;
    }
    // With nobody else to move to, the count isn't raised either.
    if (potentialTargets.size() < 2) return;
    const int repeats = consecutiveTimeTargeted;
    consecutiveTimeTargeted = repeats + 1;
    // The second hit in a row on one fighter has a chance of 0.1 to move, the third 0.3, the
    // fourth 0.6 and later ones 0.9. A roll of 0.25 therefore leaves the second hit in place but
    // moves the third.
    const float chance = repeats == 1 ? 0.1f : repeats == 2 ? 0.3f : repeats == 3 ? 0.6f : 0.9f;
    const float roll = random.Value();
    if (chance > roll) {
        auto others = potentialTargets;
        if (auto it = std::ranges::find(others, lastTargetedFighter); it != others.end()) others.erase(it);
        if (others.empty()) return;
        target = others[static_cast<std::size_t>(random.Range(0, static_cast<int>(others.size())))];
        // The replacement counts as hit once, so a repeat on it starts again at 0.1.
        consecutiveTimeTargeted = 1;
        lastTargetedFighter = target;
    }
}

}  // namespace corvel
