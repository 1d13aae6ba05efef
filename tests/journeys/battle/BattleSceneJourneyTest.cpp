#include "BattleJourney.h"

#include "battle/abilities/Ability.h"
#include "battle/phases/WavePhases.h"
#include "engine/scene/Node.h"

namespace corvel::testing {
namespace {

TEST_F(BattleJourney, LeavingTheBattleAtAnyMomentLeavesNothingRunningBehind) {
    // From the first frame of the battle to well into the enemies' turns, and with a concession's report
    // in flight. The party only waits, so that the fight stays to be fought again.
    for (const int frames : {0, 1, 4, 15, 40, 90, 200, -1}) {
        auto* scene = EnterBattleAt("fight_1");
        ASSERT_NE(scene, nullptr) << frames;
        const engine::Ref<BattleSceneController> controller(scene);
        const std::weak_ptr<Battle> battle = scene->Battle();
        for (int i = 0; i < frames && CurrentBattleScene(); ++i) {
            auto& player = scene->Battle()->Player();
            if (scene->Battle()->GetPhaseIsActive<WaitToChooseAttackPhase>() &&
                !player.AI().GetChosenAction())
                player.ChooseSkipTurn();
            driver->Frame();
        }
        if (frames < 0) {
            scene->Battle()->ConcedeBattle();
            driver->Frame();
        }
        if (const auto shown = CurrentBattleScene()) shown->Back();
        driver->WaitUntil([&] { return !CurrentBattleScene() && !LoadingScreen::IsShowing(); },
                          "the instance", 1200);
        driver->Frames(2);
        EXPECT_FALSE(controller) << "the scene's content is gone after " << frames << " frames";
        EXPECT_TRUE(battle.expired()) << "nothing holds the battle left after " << frames << " frames";
    }
    // The program may also end while a battle is still loading.
    world->controller->TravelToNode("fight_1");
    driver->Frames(3);
}

TEST_F(BattleJourney, AStartTheServerRefusesShowsItsReasonAndLeavesThePlayerWhereTheyWere) {
    OpenTheRun();
    const auto before = CurrentScene();
    BattleScene::LoadFromInstanceNode(world->controller->GetInstance(), "no_such_node");
    ASSERT_NE(driver->WaitFor("MessageBox/Frame", 600), nullptr) << "the error box";
    driver->WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the loading screen to go", 600);
    EXPECT_EQ(CurrentScene(), before) << "no battle scene was made";
    driver->Frames(30);
    const auto problems = driver->Snapshot("battle-start-refused");
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace corvel::testing
