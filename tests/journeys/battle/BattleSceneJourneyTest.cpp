#include "BattleJourney.h"
#include "BattlePlay.h"

#include <functional>

#include "battle/abilities/Ability.h"
#include "battle/phases/WavePhases.h"
#include "battle_view/effects/AbilityEffectFlow.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"

namespace corvel::testing {
namespace {

/// When the party leaves a battle: after a number of frames, or at the first frame at which something is
/// in flight.
struct Leaving {
    const char* when;
    int frames;
    std::function<bool()> inFlight;
};

std::vector<Leaving> LeavingMoments() {
    std::vector<Leaving> moments;
    // A spread over the battle's first exchange of blows, from the scene's first frame on.
    for (const int frames : {0, 1, 4, 15, 40, 90, 150, 210, 270, 330, 390, 450, 510})
        moments.push_back({"after some frames", frames, nullptr});
    const auto flowIn = [](AbilityEffectFlow::State state) {
        return [state] {
            const auto flows = engine::Application::Current()
                                   .FindObjectsOfType<AbilityEffectFlow::AbilityEffectFlowBehaviour>();
            return std::ranges::any_of(flows, [state](const auto* flow) {
                return flow->Flow() && flow->Flow()->CurrentState() == state;
            });
        };
    };
    moments.push_back({"while an effect's art loads", 0, flowIn(AbilityEffectFlow::State::Loading)});
    moments.push_back({"while an effect plays", 0, flowIn(AbilityEffectFlow::State::Spawned)});
    moments.push_back({"while an enemy lunges", 0, [] {
                           const auto players =
                               engine::Application::Current().FindObjectsOfType<engine::AnimationPlayer>();
                           return std::ranges::any_of(players, [](const auto* player) {
                               return player->CurrentState() == "attack";
                           });
                       }});
    moments.push_back({"with a concession's report in flight", -1, nullptr});
    return moments;
}

TEST_F(BattleJourney, LeavingTheBattleAtAnyMomentLeavesNothingRunningBehind) {
    for (const auto& [when, frames, inFlight] : LeavingMoments()) {
        SCOPED_TRACE(std::string(when) + " " + std::to_string(frames));
        auto* scene = EnterBattleAt("fight_1");
        ASSERT_NE(scene, nullptr);
        const engine::Ref<BattleSceneController> controller(scene);
        const std::weak_ptr<Battle> battle = scene->Battle();
        // The party strikes once, by a drag, and then waits, so that the fight stays to be fought again.
        bool struck = false;
        int played = 0;
        const auto play = [&] {
            auto& player = scene->Battle()->Player();
            // A look at the board first, as a player takes, before the first drag.
            if (++played < 30) return;
            if (struck) {
                if (scene->Battle()->GetPhaseIsActive<WaitToChooseAttackPhase>() &&
                    !player.AI().GetChosenAction())
                    player.ChooseSkipTurn();
            } else if (WaitsForTheCards(*driver, *scene->Battle())) {
                PlayTheChoiceByDrag(*driver, *scene);
                struck = true;
            }
        };
        if (inFlight) {
            EXPECT_TRUE(driver->WaitUntil(
                [&] {
                    if (inFlight()) return true;
                    play();
                    return false;
                },
                when, GameDriver::BATTLE_WAIT));
        }
        for (int i = 0; i < frames && CurrentBattleScene(); ++i) {
            play();
            driver->Frame();
        }
        if (frames < 0) {
            scene->Battle()->ConcedeBattle();
            driver->Frame();
        }
        if (const auto shown = CurrentBattleScene()) shown->Back();
        driver->WaitUntil([&] { return !CurrentBattleScene() && !LoadingScreen::IsShowing(); },
                          "the instance", GameDriver::LONG_WAIT);
        driver->WaitUntil([&] { return !controller && battle.expired(); },
                          "the battle's scene to be taken down");
        EXPECT_FALSE(controller) << "the scene's content is gone";
        EXPECT_TRUE(battle.expired()) << "nothing holds the battle left";
    }
    // The program may also end while a battle is still loading.
    world->controller->TravelToNode("fight_1");
    driver->Frames(3);  // A few frames in, while the battle is still loading.
}

TEST_F(BattleJourney, AStartTheServerRefusesShowsItsReasonAndLeavesThePlayerWhereTheyWere) {
    OpenTheRun();
    const auto before = CurrentScene();
    BattleScene::LoadFromInstanceNode(world->controller->GetInstance(), "no_such_node");
    ASSERT_NE(driver->WaitFor("MessageBox/Frame"), nullptr) << "the error box";
    driver->WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the loading screen to go");
    EXPECT_EQ(CurrentScene(), before) << "no battle scene was made";
    driver->WaitUntilIdle("the box's way in");
    const auto problems = driver->Snapshot("battle-start-refused");
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace corvel::testing
