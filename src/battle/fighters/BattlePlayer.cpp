/*
 * Builds the player's side from the saved battle state and routes the player's choices. The
 * constructor makes the allies first, gives them the formation buffs, then gathers their abilities
 * into one deck and the hero's into another. The allies and heroAbilities own the abilities, while
 * the decks receive raw pointers to them. Skips and discards are stored as the pending action in
 * the shared AI, and DiscardHandAbility later takes the card out of the right deck.
 */
#include "battle/fighters/BattlePlayer.h"

#include <algorithm>
#include <stdexcept>

#include "battle/core/Battle.h"
#include "battle/effects/Effect.h"
#include "battle/log/BattleLog.h"
#include "foundation/util/Collections.h"

namespace corvel {

BattlePlayer::BattlePlayer(corvel::Battle* battle, const BattleStateData& state)
    : battle(battle), cachedCharacter(state.cachedCharacter), ai(this), playerFighter(ai) {
    // Both lists are required, even if empty; the formation buffs and the two saved orders may be
    // missing.
    if (!state.allies) throw std::invalid_argument("The battle state has no allies.");
    if (!state.playerAbilities) throw std::invalid_argument("The battle state has no player abilities.");
    const auto logger = battle->LoggerPtr();

    auto allyList = std::make_shared<AllyList>();
    for (const auto& record : *state.allies) {
        if (!record) continue;
        // The ally receives this while allies and both decks are still null, so its constructor
        // must not ask the player for them.
        auto ally = std::make_shared<AllyFighter>(*record, this, logger, battle->Services());
        ally->OnFighterDead.Add([battle](AbstractFighter* fighter) { battle->CallOnFighterDeath(fighter); });
        allyList->push_back(std::move(ally));
    }
    allies = allyList;

    if (state.formationBuffs) {
        std::vector<std::shared_ptr<EffectBuff>> formation;
        for (const auto& record : *state.formationBuffs) {
            // Effects of another kind than EffectBuff are dropped here. The ones kept are made
            // once and the same objects are offered to each ally.
            if (auto effect = std::dynamic_pointer_cast<EffectBuff>(MakeEffect(record, nullptr))) {
                formation.push_back(std::move(effect));
            }
        }
        for (const auto& ally : *allies) ally->CreateFormationBuffs(formation);
    }

    // Both decks are given the battle's one generator, so changing the order of their set-up could
    // change the numbers each one gets.
    auto& random = battle->Services().Rng();
    std::vector<Ability*> allyDeck;
    for (const auto& ally : *allies) {
        // The deck follows the allies' order and then each ally's own ability order: with 3 and 2
        // abilities, the first ally fills entries 0 to 2 and the second 3 and 4.
        for (const auto& ability : ally->Abilities) allyDeck.push_back(ability.get());
    }
    allyAbilities = std::make_shared<BattleAbilityCollection>(AbilityCollectionType::Ally, maxAllyAbilities,
                                                              std::move(allyDeck), logger, random);
    allyAbilities->Listen();
    // The draw handler is attached before SetInitialState, so a draw raised while the initial
    // state is applied would be logged too.
    allyAbilities->OnDrawAbility.Add([this, logger](Ability* ability) {
        logger->LogDrawAbility(static_cast<std::uint8_t>(AbilityCollectionType::Ally),
                               allyAbilities->GetOrderIndex(ability));
    });
    allyAbilities->SetInitialState(state.allyAbilityOrder.value_or(std::vector<std::uint8_t>{}));

    std::vector<Ability*> heroDeck;
    for (const auto& record : *state.playerAbilities) {
        heroAbilities.push_back(std::make_shared<Ability>(&playerFighter, record, true));
        heroDeck.push_back(heroAbilities.back().get());
    }
    playerAbilities = std::make_shared<BattleAbilityCollection>(
        AbilityCollectionType::Player, maxPlayerAbilities, std::move(heroDeck), logger, random);
    playerAbilities->Listen();
    playerAbilities->OnDrawAbility.Add([this, logger](Ability* ability) {
        logger->LogDrawAbility(static_cast<std::uint8_t>(AbilityCollectionType::Player),
                               playerAbilities->GetOrderIndex(ability));
    });
    playerAbilities->SetInitialState(state.playerAbilityOrder.value_or(std::vector<std::uint8_t>{}));
}

// The decks are cleaned up while the allies and hero abilities they point to still exist, since
// members are destroyed after this body.
BattlePlayer::~BattlePlayer() {
    if (allyAbilities) allyAbilities->Cleanup();
    if (playerAbilities) playerAbilities->Cleanup();
}

// Uses up one forced skip per call: with skipNextXTurns at 2, two calls choose a skip and the
// third leaves the pending action alone.
void BattlePlayer::ChooseSkipTurnIfNeeded() {
    if (skipNextXTurns > 0) {
        ChooseSkipTurn();
        --skipNextXTurns;
    }
}

// Replaces an action that is already pending, unlike TryToChooseAction, which refuses a second
// one.
void BattlePlayer::ChooseSkipTurn() {
    ai.ChooseAction(std::make_shared<ChosenActionSkipTurn>());
}

void BattlePlayer::ChooseToDiscardHand(Ability* ability) {
    ai.ChooseAction(std::make_shared<ChosenActionDiscardAbility>(ability));
}

// IsPlayerAbility picks the deck; a null ability is ignored.
void BattlePlayer::DiscardHandAbility(Ability* ability) {
    if (!ability) return;
    (ability->IsPlayerAbility() ? playerAbilities : allyAbilities)->DiscardHandAbility(ability);
}

std::vector<std::string> BattlePlayer::GetAllyAssetIDs() const {
    std::vector<std::string> ids;
    for (const auto& ally : *allies) ids.push_back(ally->AssetID);
    return Distinct(ids);
}

std::vector<std::string> BattlePlayer::GetAllyParticleEffects() const {
    std::vector<std::string> ids;
    for (const auto& ally : *allies) AddTargetingEffects(ally->Abilities, ids);
    return Distinct(ids);
}

}  // namespace corvel
