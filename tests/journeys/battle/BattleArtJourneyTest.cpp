#include <gtest/gtest.h>

#include "ArtJourney.h"
#include "assets/avatars/AvatarAppearance.h"
#include "assets/content/AllyAsset.h"
#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/fighters/FighterRenderer.h"
#include "data/codex/Codex.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"

namespace corvel::testing {
namespace {

using BattleArtJourney = ArtJourney;

TEST_F(BattleArtJourney, ABattlesArtComesFromBothRoadsAndAMissingMonsterStandsInAsTheDummy) {
    auto art = std::make_shared<BattleAssetCollection>();
    auto loading =
        art->LoadAssets({"brannoc"}, {"ash_wolf", "no_such_beast", "dummy"}, {"fx_fire"}, "bg_wolfden");
    ASSERT_TRUE(
        driver.WaitUntil([&] { return loading.IsDone(); }, "the battle's art", GameDriver::LONG_WAIT));
    EXPECT_TRUE(loading.IsSucceeded());

    // Served by the content server: the wolf, the portrait, the effect and the backdrop.
    const auto wolf = art->GetMonster("ash_wolf");
    ASSERT_NE(wolf, nullptr);
    EXPECT_NE(wolf->GetComponentInChildren<FighterRenderer>(engine::Search::IncludeInactive), nullptr);
    EXPECT_NE(art->GetAlly("brannoc"), nullptr);
    EXPECT_NE(art->GetParticleEffect("fx_fire"), nullptr);
    EXPECT_NE(art->Background(), nullptr);
    // Shipped in the package: the dummy, which also stands in for a monster without art of its own.
    const auto dummy = art->GetMonster("dummy");
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(art->GetMonster("no_such_beast"), dummy);

    art->Cleanup();
    for (const std::string id : {"ash_wolf", "dummy"}) EXPECT_EQ(art->GetMonster(id), nullptr) << id;
    EXPECT_EQ(art->GetAlly("brannoc"), nullptr);
    EXPECT_EQ(art->GetParticleEffect("fx_fire"), nullptr);
    driver.Frame();  // What the clean-up destroyed goes at the end of the frame.
}

TEST_F(BattleArtJourney, AnEnemyWhoseVisualIsAnAvatarPresetIsDressedAsAPaperDollThatTheCleanUpRemoves) {
    driver.WaitUntil([] { return Codex::AvatarBook().Lookup("male") != nullptr; }, "the avatar presets",
                     GameDriver::LONG_WAIT);

    auto art = std::make_shared<BattleAssetCollection>();
    auto loading = art->LoadAssets({}, {"male"}, {}, "");
    ASSERT_TRUE(driver.WaitUntil([&] { return loading.IsDone(); }, "the paper doll", GameDriver::LONG_WAIT));
    const auto doll = art->GetMonster("male");
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->Name(), "NPCAvatarTemplate");
    EXPECT_FALSE(doll->ActiveSelf()) << "a template stays hidden";
    EXPECT_NE(doll->GetComponentInChildren<AvatarAppearance>(engine::Search::IncludeInactive), nullptr);

    art->Cleanup();
    driver.Frame();  // What the clean-up destroyed goes at the end of the frame.
    EXPECT_TRUE(doll->IsDestroyed());
    EXPECT_EQ(art->GetMonster("male"), nullptr);
}

}  // namespace
}  // namespace corvel::testing
