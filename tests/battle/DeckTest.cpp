/*
 * Exercises the battle's ability deck and the cooldown rules of a single ability. The Deck helper
 * builds a collection, listens to its draw event and records each drawn ability as its order
 * index, so tests can compare plain numbers. A stored order is a byte list of hand, draw pile and
 * discard pile, with 255 as the separator. Tests call SetInitialState first, since that fills the
 * piles and deals up to the hand size.
 */
#include <gtest/gtest.h>

#include "battle/abilities/Ability.h"
#include "battle/abilities/AbilityCollection.h"
#include "battle/log/BattleLog.h"
#include "engine/core/Random.h"

namespace corvel::testing {
namespace {

// The collection works on raw pointers, so the shared pointers in owned must outlive it. They do,
// because deck is declared later and members are destroyed in reverse order.
struct Deck {
    explicit Deck(int abilities, int handSize) {
        for (int i = 0; i < abilities; ++i) {
            auto data = std::make_shared<AbilityContentData>();
            data->abilityID = "x" + std::to_string(i);
            owned.push_back(std::make_shared<Ability>(nullptr, data, false));
            raw.push_back(owned.back().get());
        }
        deck = std::make_shared<BattleAbilityCollection>(AbilityCollectionType::Ally, handSize, raw, logger,
                                                         random);
        deck->Listen();
        // Subscribed before any test sets the initial state, so opening draws are recorded too.
        // The callback captures this: a copied Deck would share the collection and keep writing to
        // the original's draws.
        deck->OnDrawAbility.Add([this](Ability* ability) { draws.push_back(deck->GetOrderIndex(ability)); });
    }
    std::vector<int> Indices(const std::vector<Ability*>& pile) const {
        std::vector<int> indices;
        for (auto* ability : pile) indices.push_back(deck->GetOrderIndex(ability));
        return indices;
    }

    engine::Random random{5};
    std::shared_ptr<BattleLogger> logger = std::make_shared<BattleLogger>();
    std::vector<std::shared_ptr<Ability>> owned;
    std::vector<Ability*> raw;
    std::shared_ptr<BattleAbilityCollection> deck;
    std::vector<int> draws;
};

TEST(Decks, OrderBytesRoundTripThroughTheInitialState) {
    Deck d(4, 2);
    // Reads as abilities 2 and 0 in the hand, 3 in the draw pile and 1 discarded. The hand already
    // holds its two abilities.
    d.deck->SetInitialState({2, 0, 255, 3, 255, 1});
    EXPECT_EQ(d.deck->GetAbilityOrder(), (std::vector<std::uint8_t>{2, 0, 255, 3, 255, 1}));
    EXPECT_TRUE(d.draws.empty()) << "a full hand draws nothing";
}

TEST(Decks, SeparatorsAndUnknownIndicesInTheStoredOrder) {
    Deck d(2, 2);
    // The trailing 1 and 9 come after the third separator, so neither the repeated index nor one
    // beyond the two abilities has any effect.
    d.deck->SetInitialState({1, 255, 255, 0, 255, 1, 9});
    // Ability 1 in the hand, 0 discarded; the third separator ends the reading. The draw reshuffles
    // the discard pile and draws 0.
    EXPECT_EQ(d.Indices(d.deck->HandAbilities()), (std::vector<int>{1, 0}));
    // Ability 1 was placed in the hand by the stored order and raises no draw event; only the
    // refill does.
    EXPECT_EQ(d.draws, (std::vector<int>{0}));
}

TEST(Decks, AnEmptyOrderShufflesEverythingInAndKeepsTheFullList) {
    Deck d(5, 3);
    d.deck->SetInitialState({});
    EXPECT_EQ(d.deck->HandAbilities().size(), 3u);
    EXPECT_EQ(d.deck->DeckAbilities().size(), 2u);
    // The full list does not shrink when abilities move to the hand: 3 in the hand and 2 in the
    // draw pile still make 5 here.
    EXPECT_EQ(d.deck->AllAbilities().size(), 5u);
}

TEST(Decks, AUseDiscardsAndRedrawsAndADiscardLogsAFalseDraw) {
    Deck d(1, 3);
    d.deck->SetInitialState({});
    auto* only = d.raw[0];
    // Drops the opening draw so that only the reaction to the use is counted.
    d.draws.clear();
    only->OnUseEvent.Raise(only);
    EXPECT_EQ(d.draws, (std::vector<int>{0})) << "discarded, reshuffled and drawn again at once";
    std::vector<std::string> types;
    for (const auto& record : ToWireRecords(d.logger->Logs()))
        types.push_back(record.type + " " + record.values);
    // The opening draw and the redraw leave no record of their own; the discard is the only entry.
    EXPECT_EQ(types, (std::vector<std::string>{R"(DiscardAbility {"s":1,"i":0})"}));

    d.draws.clear();
    d.deck->DiscardHandAbility(only);
    // OnDrawAbility is raised for a direct discard as well, so a listener can't take every event
    // for a card entering the hand.
    EXPECT_EQ(d.draws, (std::vector<int>{0, 0})) << "the discarded ability itself, then the refill";
}

TEST(Decks, RefuseMoreAbilitiesThanTheOrderBytesCanName) {
    engine::Random random;
    std::vector<std::shared_ptr<Ability>> owned;
    std::vector<Ability*> raw;
    for (int i = 0; i < 256; ++i) {
        owned.push_back(std::make_shared<Ability>(nullptr, false));
        raw.push_back(owned.back().get());
    }
    // With 256 abilities the last index would be 255, the byte that separates the piles. The limit
    // is therefore 255 abilities, with indices 0 to 254, and the check below sits exactly on it.
    EXPECT_THROW(BattleAbilityCollection(AbilityCollectionType::Ally, 3, raw, nullptr, random),
                 std::invalid_argument);
    raw.pop_back();
    EXPECT_NO_THROW(BattleAbilityCollection(AbilityCollectionType::Ally, 3, raw, nullptr, random));
}

TEST(Cooldowns, ClampJumpAndCountDownFromALongStart) {
    auto data = std::make_shared<AbilityContentData>();
    data->coolDown = 3;
    Ability ability(nullptr, data, false);
    int changes = 0;
    ability.OnCooldownChanged.Add([&](Ability*) { ++changes; });
    ability.SetCoolDownRemaining(5);
    EXPECT_EQ(ability.CoolDownRemaining(), 3);
    ability.SetCoolDownRemaining(0);
    // A starting cooldown is not clamped, so 6 stands although the ability's maximum is 3.
    ability.SetStartingCoolDown(6);
    EXPECT_EQ(ability.CoolDownRemaining(), 6);
    ability.SetCoolDownRemaining(0);
    EXPECT_EQ(ability.CoolDownRemaining(), 5) << "above the maximum any write subtracts one";
    ability.SetStartingCoolDown(2);
    EXPECT_EQ(ability.CoolDownRemaining(), 5) << "a starting cooldown applies only to a ready ability";
    // The remaining cooldown took four new values here (3, 0, 6, 5) but five notifications came,
    // so a listener must cope with one that brings no change.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(Ability(nullptr, false).Description(), "NO DESCRIPTION FOUND");
}

}  // namespace
}  // namespace corvel::testing
