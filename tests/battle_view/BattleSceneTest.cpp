/*
 * Checks the battle scene object without loading it: what its constructor refuses, which
 * transition and data it carries before loading, and that the tutorial battle is not started when
 * its archive is absent. The second test works on the ally book shared through Codex, so it saves
 * the content first and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/Boot.h"
#include "battle/BattleBuilder.h"
#include "battle_view/scene/BattleScene.h"
#include "battle_view/scene/BattleUpdateStrategies.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentRecords.h"
#include "engine/core/Application.h"
#include "ui/UIManager.h"

namespace corvel::testing {
namespace {

TEST(BattleScenes, NeedABattleAndLoadBehindTheLoadingScreenAfterTheirOwnLoadingStep) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    try {
        BattleScene scene(nullptr, std::make_shared<NormalBattleControllerUpdateStrategy>(), std::nullopt);
        // Reached only if the constructor did not throw; an exception of another type would leave
        // the try block and fail the test too.
        ADD_FAILURE() << "a scene without a battle was made";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "BattleScene cannot be constructed with a null battle reference");
    }

    BattleSetup setup;
    setup.allies = {Fighter("ally", CachedFighterType::Ally)};
    setup.waves = {{Fighter("wolf", CachedFighterType::Fighter)}};
    BattleRig rig(setup);
    const auto scene = std::make_shared<BattleScene>(
        rig.battle, std::make_shared<NormalBattleControllerUpdateStrategy>(), std::nullopt);
    EXPECT_EQ(scene->SceneName(), "Battle");
    EXPECT_EQ(scene->TransitionHandler().Name(),
              "Battle Scene loaded with extra battle loading logic loaded with Loading Screen");
    EXPECT_FALSE(scene->BossHealths()) << "only a boss battle carries healths";
    EXPECT_EQ(scene->AssetCollection(), nullptr) << "the art is made by the loading step";
}

TEST(BattleScenes, TheTutorialBattleIsNotBuiltBeforeItsArchiveIsInAndTheAllyBookStaysAsItWas) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    // The saved map holds the same record pointers as the book, so restoring it brings back the
    // original objects.
    AllyBook::Content earlier, book;
    for (const auto& id : Codex::AllyBook().Keys())
        earlier.insert_or_assign(id, Codex::AllyBook().Lookup(id));
    book.insert_or_assign("brannoc", std::make_shared<AllyContentData>());
    Codex::AllyBook().SetContent(book);
    // Taken after the one-entry book is set, so the later comparison shows whether the failed
    // start replaced any record.
    const auto before = Codex::AllyBook().Contents();

    // Start-up waits for the archive, so this is a fault: it is logged and nothing is half made.
    const auto start = BattleScene::LoadTutorialBattle();
    EXPECT_FALSE(start) << "no battle to start";
    EXPECT_EQ(Codex::AllyBook().Keys(), std::vector<std::string>{"brannoc"});
    EXPECT_EQ(Codex::AllyBook().Contents(), before) << "the same records, not copies";
    // The manager is asked only if one exists, since this test does not create it.
    if (UIManager::InstanceExists())
        EXPECT_EQ(UIManager::Instance()->GoalScene(), nullptr) << "no scene is loaded";
    // The checks above are EXPECT and not ASSERT, so a failed one still lets the test reach this
    // restore.
    Codex::AllyBook().SetContent(std::move(earlier));
}

}  // namespace
}  // namespace corvel::testing
