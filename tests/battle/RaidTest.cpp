/*
 * Covers the two raid classes: the hand of raid abilities and the player's record of first-time
 * reward tiers. The hand test builds abilities from Attack, deals them and then inspects the
 * component that each ability sets up for itself. The player tests build RaidPlayer from a damage
 * record and a first-time record, which must name the same character and raid.
 */
#include <gtest/gtest.h>

#include "battle/raid/RaidAbility.h"
#include "engine/core/Random.h"

namespace corvel {
namespace {

// Sets no components, so whatever the hand test finds in abilityComponents was added by
// RaidAbility.
std::shared_ptr<RaidAbilityData> Attack(std::string id, std::int32_t cost) {
    auto data = std::make_shared<RaidAbilityData>();
    data->abilityID = id;
    data->displayName = "Raid " + id;
    data->cost = cost;
    return data;
}

TEST(RaidHand, DealsEveryAbilityAtOnceAndAimsAtTheBossTeam) {
    RaidAbilitySource source;
    std::vector<std::shared_ptr<RaidAbility>> owned;
    std::vector<Ability*> abilities;
    for (const auto& [id, cost] : {std::pair{"jab", 1}, {"smash", 3}, {"cleave", 5}}) {
        owned.push_back(std::make_shared<RaidAbility>(&source, Attack(id, cost)));
        abilities.push_back(owned.back().get());
    }
    engine::Random random(1);
    // The hand size equals the number of abilities, so one deal empties the pile.
    RaidAbilityCollection hand(static_cast<int>(abilities.size()), abilities, random);
    std::vector<std::string> drawn;
    hand.OnDrawAbility.Add([&](Ability* ability) { drawn.push_back(ability->ID()); });
    // Following this order would have dealt cleave first; the abilities arrive in the order they
    // were passed in.
    hand.SetInitialState({2, 1, 0});  // The order is ignored.

    EXPECT_EQ(drawn, (std::vector<std::string>{"jab", "smash", "cleave"}));
    EXPECT_EQ(hand.HandAbilities(), abilities);
    // Unlike the battle deck, which keeps its full list, this collection reports no abilities here
    // even while the hand is full.
    EXPECT_TRUE(hand.AllAbilities().empty());
    hand.DrawAbilitiesToHand();
    EXPECT_EQ(drawn.size(), 3u) << "there is nothing left to draw";

    const auto& smash = *owned[1];
    EXPECT_EQ(smash.DisplayName(), "Raid smash");
    EXPECT_EQ(smash.Cost(), 3);
    EXPECT_FALSE(smash.IsPlayerAbility());
    EXPECT_EQ(source.GetAbilitySourceID(), "Raid Player");
    ASSERT_EQ(smash.abilityComponents.size(), 1u);
    const auto* effects = dynamic_cast<const TargetedEffects*>(smash.abilityComponents[0].get());
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->effects.empty());
    const auto* team = dynamic_cast<const TeamTargetingData*>(effects->GetData()->targetingData.get());
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->teamTarget, TeamTargetType::Opponent);

    // Only raid data is accepted; the plain base type is refused at run time, since the signature
    // lets it through.
    EXPECT_THROW(owned[0]->SetData(std::make_shared<AbilityContentData>()), std::logic_error);
    // The refused call does not leave the earlier raid data readable, so an ability must not be
    // used as a raid ability after it.
    EXPECT_THROW(owned[0]->GetRaidData(), std::logic_error);
}

TEST(RaidPlayer, EarnsAFirstTimeTierByDamageOrBecauseItWasEarnedBefore) {
    const struct {
        std::int64_t damage;
        std::vector<std::int64_t> earned;
        // The limit is inclusive: 5000 damage earns the 5000 tier and 4999 does not. An earlier
        // record counts only for the very same tier, so having earned 4000 doesn't help.
        bool expected;
    } cases[] = {{5000, {}, true}, {4999, {5000}, true}, {4999, {}, false}, {4999, {4000}, false}};
    for (const auto& row : cases) {
        const RaidPlayer player({"c1", "wyrm", row.damage}, {"c1", "wyrm", row.earned});
        EXPECT_EQ(player.WasFirstTimeRewardsTierEarned(5000), row.expected) << row.damage;
        EXPECT_EQ(player.DamageContributed(), row.damage);
    }
}

TEST(RaidPlayer, RefusesRecordsOfAnotherPlayerOrRaid) {
    const struct {
        FirstTimeRaidPlayerData firstTime;
        const char* message;
    } cases[] = {{{"c2", "wyrm", {}}, "argument CharIDs don't match"},
                 {{"c1", "hydra", {}}, "argument raidContentIDs don't match"}};
    // Each row breaks just one of the two IDs, so the message shows which check fired.
    for (const auto& row : cases) {
        try {
            RaidPlayer player({"c1", "wyrm", 10}, row.firstTime);
            // Reached only when the constructor accepts the mismatch; without it such a row would
            // pass silently.
            ADD_FAILURE() << row.message;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

}  // namespace
}  // namespace corvel
