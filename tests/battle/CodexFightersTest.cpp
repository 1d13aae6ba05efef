/*
 * Builds one battle from hand-filled codex books and checks what the finished fighters carry. Each
 * fighter names its template by ID: the enemies' IDs go with the fighter template book and the
 * ally's with the ally book. Both books are filled before the battle is built through
 * BattleServices::FromCodex, and the expectations then read the fighters back from the battle's
 * allies and first wave.
 */
#include <gtest/gtest.h>

#include "BattleBuilder.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/WavePhases.h"
#include "data/codex/Codex.h"
#include "engine/core/Application.h"

namespace corvel::testing {
namespace {

TEST(CodexFighters, EnemiesTakeTheirArtFromTheirTemplateAndAlliesTheirNamesFromTheAllyBook) {
    engine::Application app(engine::Application::Options{{}, 1, true});
    auto goblin = std::make_shared<FighterTemplateData>();
    goblin->fighterTemplateID = "goblin";
    goblin->assetID = "goblin_art";
    goblin->races = FighterRaces{FighterRace::Beastial};
    FighterTemplateBook::Content templates;
    templates.insert_or_assign("goblin", goblin);
    Codex::FighterTemplateBook().SetContent(std::move(templates));
    auto knight = std::make_shared<AllyContentData>();
    knight->itemID = "knight";
    knight->displayName = "Sir Aldric";
    knight->battleAssetID = "knight_art";
    knight->race = FighterRace::Human;
    AllyBook::Content allies;
    // The map key, the itemID and the ally's templateID further down are all the same string,
    // which is what ties the ally to this entry.
    allies.insert_or_assign("knight", knight);
    Codex::AllyBook().SetContent(std::move(allies));

    auto content = std::make_shared<BattleContentData>();
    content->board = std::make_shared<BoardData>(BoardData{5, 3});
    auto enemy = Fighter("e1", CachedFighterType::Fighter);
    enemy->templateID = "goblin";
    // No template is stored under this fighter's ID, so it covers the failed lookup: the battle
    // must still be built, and the fighter ends up with an empty AssetID.
    auto stranger = Fighter("e2", CachedFighterType::Fighter, {}, {}, {1, 0});
    stranger->templateID = "unknown";
    content->waves.push_back(
        std::make_shared<BattleWaveData>(std::vector<std::shared_ptr<IFighterData>>{enemy, stranger}));
    auto state = std::make_shared<BattleStateData>();
    auto ally = Fighter("a1", CachedFighterType::Ally);
    ally->templateID = "knight";
    state->allies = {ally};
    // Engages the optional with an empty list, so the battle starts with no player abilities.
    state->playerAbilities.emplace();

    engine::Random random(3);
    auto battle =
        std::make_shared<Battle>(content, state, std::make_shared<NormalBattleCompleteStrategy>(), false,
                                 BattleServices::FromCodex(random, [] { return 0.0; }, "p1"));

    const auto& knightFighter = *battle->CurrentAllies().at(0);
    EXPECT_EQ(knightFighter.DisplayName, "Sir Aldric");
    EXPECT_EQ(knightFighter.AssetID, "knight_art");
    EXPECT_EQ(knightFighter.Races, FighterRaces{FighterRace::Human});
    const auto& enemies = *battle->Waves().at(0)->Enemies();
    EXPECT_EQ(enemies.at(0)->AssetID, "goblin_art");
    EXPECT_EQ(enemies.at(0)->Races, FighterRaces{FighterRace::Beastial});
    EXPECT_EQ(enemies.at(1)->AssetID, "");
}

}  // namespace
}  // namespace corvel::testing
