/*
 * Keeps a deck of abilities in three ordered piles (hand, draw and discard) and moves them as they
 * are used. The constructor gives each ability a byte index, which GetAbilityOrder writes and
 * SetInitialState reads to save and restore the piles. SetInitialState must run before there is a
 * hand. After Listen, an ability's OnUseEvent leads to HandleUse, which discards it and draws a
 * replacement. The abilities are raw pointers, so their owner must keep them alive as long as the
 * deck uses them.
 */
#include "battle/abilities/AbilityCollection.h"

#include <algorithm>
#include <stdexcept>

#include "battle/abilities/Ability.h"
#include "battle/core/Shuffle.h"
#include "battle/log/BattleLog.h"

namespace corvel {

AbstractAbilityCollection::AbstractAbilityCollection(AbilityCollectionType source, int handSize,
                                                     std::vector<Ability*> abilityList,
                                                     std::shared_ptr<BattleLogger> battleLogger,
                                                     engine::Random& random)
    : source(source),
      handSize(handSize),
      abilities(std::move(abilityList)),
      logger(std::move(battleLogger)),
      random(random) {
    // Index 255 would read back as a separator and scramble the piles.
    if (abilities.size() > MAX_ABILITIES) {
        throw std::invalid_argument("A deck holds at most 255 abilities; this one has " +
                                    std::to_string(abilities.size()) + ".");
    }
    // Positions in the given list become the saved indices, so a saved state restores correctly
    // only with the abilities in the same order.
    for (std::size_t i = 0; i < abilities.size(); ++i)
        order.emplace(abilities[i], static_cast<std::uint8_t>(i));
    if (logger) OnAbilityDiscarded.Add(logger.get(), &BattleLogger::LogAbilityDiscarded);
}

AbstractAbilityCollection::~AbstractAbilityCollection() = default;

void AbstractAbilityCollection::Listen() {
    // Without this guard a second call would subscribe again, and each use would be handled twice.
    if (listening) return;
    listening = true;
    for (auto* ability : abilities)
        ability->OnUseEvent.Add(this, &AbstractAbilityCollection::HandleUse, uses);
}

void AbstractAbilityCollection::Cleanup() {
    if (!listening) return;
    listening = false;
    // Listen tied its subscriptions to this object, so renewing it ends them together and leaves a
    // fresh one for a later Listen.
    uses.Renew();
}

std::vector<std::uint8_t> AbstractAbilityCollection::GetAbilityOrder() const {
    // With 4 and 0 in hand, 2 to draw and 1 and 3 discarded, the bytes are 4, 0, separator, 2,
    // separator, 1, 3.
    std::vector<std::uint8_t> bytes;
    for (auto* ability : hand) bytes.push_back(GetOrderIndex(ability));
    bytes.push_back(SEPERATOR);
    for (auto* ability : drawPile) bytes.push_back(GetOrderIndex(ability));
    bytes.push_back(SEPERATOR);
    for (auto* ability : discardPile) bytes.push_back(GetOrderIndex(ability));
    return bytes;
}

std::uint8_t AbstractAbilityCollection::GetOrderIndex(const Ability* ability) const {
    const auto it = order.find(ability);
    if (it == order.end()) throw std::out_of_range("The ability is not in this deck.");
    return it->second;
}

void AbstractAbilityCollection::DiscardAbility(Ability* ability) {
    const auto it = std::ranges::find(hand, ability);
    // An ability that is not in hand is ignored, so it cannot enter the discard pile twice and no
    // event is raised for it.
    if (it == hand.end()) return;
    hand.erase(it);
    discardPile.push_back(ability);
    OnAbilityDiscarded.Raise(source, GetOrderIndex(ability));
    if (logger) logger->OnLogDiscard.Raise(ability);
}

void AbstractAbilityCollection::Reshuffle() {
    drawPile.insert(drawPile.end(), discardPile.begin(), discardPile.end());
    Shuffle(random, drawPile);
    discardPile.clear();
}

void AbstractAbilityCollection::CallOnDrawAbility(Ability* ability) {
    OnDrawAbility.Raise(ability);
}

void AbstractAbilityCollection::HandleUse(Ability* ability) {
    // Listeners called below might release the last owner of the deck, so it holds itself until
    // the draw is finished.
    const auto keep = shared_from_this();
    // Discarding first frees the slot that the draw fills. OnUseAbility listeners run in between
    // and see the hand without the used ability.
    DiscardAbility(ability);
    OnUseAbility.Raise(ability);
    DrawAbilitiesToHand();
}

void BattleAbilityCollection::SetInitialState(const std::vector<std::uint8_t>& bytes) {
    hand.clear();
    drawPile.clear();
    discardPile.clear();
    if (bytes.empty()) {
        // A new deck starts wholly discarded, so the first draw finds nothing to take, reshuffles
        // and then deals from a shuffled pile.
        discardPile = abilities;
    } else {
        std::vector<Ability*>* piles[] = {&hand, &drawPile, &discardPile};
        std::size_t pile = 0;
        for (const std::uint8_t byte : bytes) {
            if (byte == SEPERATOR) {
                // A third separator ends the reading, which keeps the pile index within the array.
                // Indices beyond the deck are skipped below.
                if (++pile == std::size(piles)) break;
                continue;
            }
            if (byte < abilities.size()) piles[pile]->push_back(abilities[byte]);
        }
    }
    DrawAbilitiesToHand();
}

void BattleAbilityCollection::DrawAbilitiesToHand() {
    // The second pass draws what the first lacked. With a hand size of 5, 2 held, 1 to draw and 4
    // discarded, the first pass draws 1 and reshuffles the 4; the second draws 2 and leaves 2.
    for (int pass = 0; pass < 2; ++pass) {
        if (drawPile.empty() && discardPile.empty()) return;
        const int need = handSize - static_cast<int>(hand.size());
        const int count = std::min(need, static_cast<int>(drawPile.size()));
        for (int i = 0; i < count; ++i) {
            Ability* ability = drawPile.front();
            drawPile.erase(drawPile.begin());
            hand.push_back(ability);
            OnDrawAbility.Raise(ability);
        }
        // A full hand also ends here: need is then 0 or less, and count is never smaller than it.
        if (count >= need) return;
        Reshuffle();
    }
}

void BattleAbilityCollection::DiscardHand() {
    // DiscardAbility erases from hand, so the loop walks a copy. Going backwards, a hand of A, B,
    // C is discarded as C, B, A.
    const auto held = hand;
    for (auto it = held.rbegin(); it != held.rend(); ++it) DiscardAbility(*it);
    DrawAbilitiesToHand();
}

void BattleAbilityCollection::DiscardHandAbility(Ability* ability) {
    if (!ability) return;
    DiscardAbility(ability);
    OnDrawAbility.Raise(ability);
    DrawAbilitiesToHand();
}

}  // namespace corvel
