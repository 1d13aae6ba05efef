/*
 * Compares the stats of an ally taken straight from its content with those of the same ally as an
 * owned item at level 11. Both come from one codex entry, so any difference is due to the level
 * and the state, and both are also read through their common interface for the damage multipliers.
 */
#include <gtest/gtest.h>

#include "battle/fighters/AllyStats.h"
#include "data/codex/Codex.h"
#include "data/inventory/AllyItem.h"
#include "engine/core/Application.h"

namespace corvel {
namespace {

// Outside battle an ally's abilities are described from its content, or from the owned ally at its
// level and ranks; neither changes the damage multiplier.
TEST(AllyStats, DescribeAnAllyFromItsContentOrAsOwnedAtItsLevel) {
    engine::Application app(engine::Application::Options{{}, 1, true});
    Codex::AllyBook().Load(R"({"brann": {"itemType": "Ally", "itemID": "brann", "race": "Dwarf",
        "baseStats": {"baseHealth": 100, "basePhysicalAttack": 10}}})");
    const auto content = Codex::AllyBook().Lookup("brann");
    AllyStateData state;
    state.itemRef = ItemContentRef(ItemType::Ally, "brann");
    state.quantity = 1;
    state.level = 11;
    const auto owned = MakeItem<AllyItem>(state);

    AllyFighterStats fromContent(content);
    FormationFighterStats fromOwned(owned);
    EXPECT_EQ(fromContent.GetTotalStat(StatType::PhysicalAttack), 10);
    // Compared with the item's own value and not with a number, so the test does not depend on how
    // attack grows with the level.
    EXPECT_EQ(fromOwned.GetTotalStat(StatType::PhysicalAttack),
              owned->GetBaseStatValue(StatType::PhysicalAttack));
    EXPECT_GT(fromOwned.GetTotalStat(StatType::Health), 100) << "level 11 scales the base";
    for (IFighterStats* stats : std::initializer_list<IFighterStats*>{&fromContent, &fromOwned}) {
        EXPECT_EQ(stats->GetAttackerDamageMod(EffectType::PhysicalDamage), 1.0f);
        EXPECT_EQ(stats->GetDefenderDamageMod(EffectType::MagicDamage), 1.0f);
    }
    // Missing content is refused on construction, not at the first stat asked for.
    EXPECT_THROW(AllyFighterStats(nullptr), engine::NullReferenceError);
}

}  // namespace
}  // namespace corvel
