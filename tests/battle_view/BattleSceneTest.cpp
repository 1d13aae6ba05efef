#include <gtest/gtest.h>

#include <stdexcept>

#include "app/Boot.h"
#include "battle/BattleBuilder.h"
#include "battle_view/scene/BattleScene.h"
#include "battle_view/scene/BattleUpdateStrategies.h"
#include "engine/core/Application.h"

namespace corvel::testing {
namespace {

TEST(BattleScenes, NeedABattleAndLoadBehindTheLoadingScreenAfterTheirOwnLoadingStep) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    try {
        BattleScene scene(nullptr, std::make_shared<NormalBattleControllerUpdateStrategy>(), std::nullopt);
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

}  // namespace
}  // namespace corvel::testing
