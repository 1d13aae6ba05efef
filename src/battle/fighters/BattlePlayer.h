/*
 * Holds what the player's team shares during a battle: one AI with one pending action, the hero,
 * the allies and a deck for each side of the team. The hero and the allies act through that same
 * AI, so a choice made in it serves whichever of them has the turn. The accessors return
 * references into this object, so they must not outlive it. The constructor fills every pointer
 * that the accessors dereference.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/Ability.h"
#include "battle/abilities/AbilityCollection.h"
#include "battle/core/FighterTeam.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/FighterAI.h"
#include "battle/fighters/PlayerFighter.h"
#include "data/battle/BattleRecords.h"

namespace corvel {

class Battle;

/// The player's side of a battle: the hero, the allies, the two decks and the action the player chose.
class BattlePlayer {
public:
    BattlePlayer(corvel::Battle* battle, const BattleStateData& state);
    ~BattlePlayer();
    // Not copyable, because the AI, the allies and the decks' draw handlers keep a pointer to this
    // very object.
    BattlePlayer(const BattlePlayer&) = delete;
    BattlePlayer& operator=(const BattlePlayer&) = delete;

    corvel::Battle& GetBattle() const { return *battle; }
    PlayerFighterAI& AI() { return ai; }
    corvel::PlayerFighter& GetPlayerFighter() { return playerFighter; }
    const std::shared_ptr<const AllyList>& Allies() const { return allies; }
    BattleAbilityCollection& PlayerAbilities() { return *playerAbilities; }
    BattleAbilityCollection& AllyAbilities() { return *allyAbilities; }
    const std::shared_ptr<CachedCharacterData>& CachedCharacter() const { return cachedCharacter; }
    /// The hero's own abilities, owned here.
    const std::vector<std::shared_ptr<Ability>>& HeroAbilities() const { return heroAbilities; }

    bool FreePlayerAbilityUsed = false;
    int SkipNextXTurns() const { return skipNextXTurns; }
    // Negative values are stored as 0, so the counter never asks for less than no skips.
    void SetSkipNextXTurns(int value) { skipNextXTurns = std::max(0, value); }

    void ChooseSkipTurnIfNeeded();
    void ChooseSkipTurn();
    void ChooseToDiscardHand(Ability* ability);
    void DiscardHandAbility(Ability* ability);
    std::vector<std::string> GetAllyAssetIDs() const;
    std::vector<std::string> GetAllyParticleEffects() const;

private:
    corvel::Battle* battle;
    std::shared_ptr<CachedCharacterData> cachedCharacter;
    // Must stay declared before playerFighter, which is constructed with a reference to it.
    PlayerFighterAI ai;
    corvel::PlayerFighter playerFighter;
    std::shared_ptr<const AllyList> allies;
    int maxPlayerAbilities = 1;
    // Declared before playerAbilities, so the deck member is destroyed first and the abilities it
    // points to last.
    std::vector<std::shared_ptr<Ability>> heroAbilities;
    std::shared_ptr<BattleAbilityCollection> playerAbilities;
    int maxAllyAbilities = 3;
    std::shared_ptr<BattleAbilityCollection> allyAbilities;
    int skipNextXTurns = 0;
};

}  // namespace corvel
