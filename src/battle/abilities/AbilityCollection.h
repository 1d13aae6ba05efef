#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "data/battle/BattleRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"

namespace corvel {

class Ability;
class BattleLogger;
namespace engine {
class Random;
}

/// A deck of abilities with a hand of fixed size, a draw pile and a discard pile. Its order travels to
/// the server with a win and comes back with the next battle, so the hands can be dealt again. The deck
/// holds abilities that it does not own.
class AbstractAbilityCollection : public std::enable_shared_from_this<AbstractAbilityCollection> {
public:
    static constexpr std::uint8_t SEPERATOR = 255;
    /// Order indices run from 0 to 254; 255 separates the piles.
    static constexpr std::size_t MAX_ABILITIES = 255;

    AbstractAbilityCollection(AbilityCollectionType source, int handSize, std::vector<Ability*> abilities,
                              std::shared_ptr<BattleLogger> logger, engine::Random& random);
    virtual ~AbstractAbilityCollection();

    engine::Event<Ability*> OnUseAbility;
    engine::Event<Ability*> OnDrawAbility;
    engine::Event<AbilityCollectionType, std::uint8_t> OnAbilityDiscarded;

    /// Subscribes to the abilities' uses; call once the deck is held by a shared_ptr.
    void Listen();
    virtual void SetInitialState(const std::vector<std::uint8_t>& order) = 0;
    virtual void DrawAbilitiesToHand() = 0;

    std::vector<std::uint8_t> GetAbilityOrder() const;
    std::uint8_t GetOrderIndex(const Ability* ability) const;
    void DiscardAbility(Ability* ability);
    void Reshuffle();
    void CallOnDrawAbility(Ability* ability);
    void Cleanup();

    const std::vector<Ability*>& AllAbilities() const { return abilities; }
    const std::vector<Ability*>& HandAbilities() const { return hand; }
    const std::vector<Ability*>& DeckAbilities() const { return drawPile; }
    const std::vector<Ability*>& DiscardAbilities() const { return discardPile; }
    int HandSize() const { return handSize; }
    AbilityCollectionType Source() const { return source; }

protected:
    void HandleUse(Ability* ability);

    AbilityCollectionType source;
    int handSize;
    std::vector<Ability*> abilities;
    std::vector<Ability*> hand;
    std::vector<Ability*> drawPile;
    std::vector<Ability*> discardPile;
    std::unordered_map<const Ability*, std::uint8_t> order;
    std::shared_ptr<BattleLogger> logger;
    engine::Random& random;
    bool listening = false;
    /// The abilities' uses, heard from Listen to Cleanup.
    engine::Lifetime uses;
};

/// The decks of a board battle: the hero's and the allies'.
class BattleAbilityCollection final : public AbstractAbilityCollection {
public:
    using AbstractAbilityCollection::AbstractAbilityCollection;

    void SetInitialState(const std::vector<std::uint8_t>& order) override;
    void DrawAbilitiesToHand() override;
    void DiscardHand();
    /// The player's discard: the discard record, a draw record for the discarded ability, then the refill.
    void DiscardHandAbility(Ability* ability);
};

}  // namespace corvel
