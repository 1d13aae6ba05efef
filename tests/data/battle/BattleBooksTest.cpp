/*
 * Checks that a codex update fills the ability and fighter template books from JSON text. One
 * Codex::Update call takes both elements, and the test then looks records up by ID and checks
 * their plain fields, lists and tagged parts.
 */
#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/codex/Codex.h"

namespace corvel {
namespace {

using BattleBooks = testing::DataTest;

TEST_F(BattleBooks, TheCodexReadsAbilitiesWithTheirTagsAndFighterTemplates) {
    // An element names its book first and then gives the records as a JSON object keyed by record
    // ID, the same ID that Lookup takes later.
    const std::vector<CodexElement> elements = {
        {"Abilities", R"({"heal":{"abilityID":"heal","displayName":"Mend","coolDown":1,
            "abilityComponents":[{"__serializedType":"TargetedEffectsData",
              "targetingData":{"__serializedType":"SelfTargetingData"},
              "effects":[{"__serializedType":"HealEffectData","healAmount":40}]}]}})",
         "h1"},
        {"FighterTemplates", R"({"goblin":{"fighterTemplateID":"goblin","displayName":"Goblin",
            "races":["Beastial"],"level":4,"baseStats":{"baseHealth":90},"abilities":["stab"],
            "assetID":"goblin_art"}})",
         "h2"}};
    // Update receives a count and a function that returns the element at an index. Using at()
    // makes an index outside the list throw instead of reading past the end.
    Codex::Update(elements.size(), [&](std::size_t i) { return elements.at(i); });

    const auto heal = Codex::AbilityBook().Lookup("heal");
    ASSERT_TRUE(heal);
    EXPECT_EQ(heal->displayName, "Mend");
    ASSERT_EQ(heal->abilityComponents.size(), 1u);
    // The casts prove that the nested tags chose the concrete component, targeting and effect
    // types.
    const auto* component = dynamic_cast<const TargetedEffectsData*>(heal->abilityComponents[0].get());
    ASSERT_NE(component, nullptr);
    EXPECT_NE(dynamic_cast<const SelfTargetingData*>(component->targetingData.get()), nullptr);
    ASSERT_EQ(component->effects.size(), 1u);
    EXPECT_NE(dynamic_cast<const HealEffectData*>(component->effects[0].get()), nullptr);

    const auto goblin = Codex::FighterTemplateBook().Lookup("goblin");
    ASSERT_TRUE(goblin);
    EXPECT_EQ(goblin->displayName, "Goblin");
    EXPECT_EQ(goblin->baseStats.baseHealth, 90);
    EXPECT_EQ(goblin->abilities, std::vector<std::string>{"stab"});
    EXPECT_EQ(goblin->races, (FighterRaces{FighterRace::Beastial}));
    // An unknown ID gives null, so callers have to test the result before using it.
    EXPECT_EQ(Codex::FighterTemplateBook().Lookup("orc"), nullptr);
}

}  // namespace
}  // namespace corvel
