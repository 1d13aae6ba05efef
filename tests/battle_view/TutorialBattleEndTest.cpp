#include <gtest/gtest.h>

#include <vector>

#include "ClientFixture.h"
#include "app/Boot.h"
#include "assets/content/TutorialAssets.h"
#include "battle/BattleBuilder.h"
#include "battle/core/Battle.h"
#include "battle_view/scene/TutorialBattle.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "quests/tutorial/TutorialController.h"

namespace corvel::testing {
namespace {

/// The steps that the guided tutorial starts, in order.
class StepsStarted final : public TutorialViews {
public:
    void StartGuidedStep(GuidedTutorialType step) override { started.push_back(step); }
    engine::Task<> ShowTriggeredTutorial(TriggeredTutorialType) override { return {}; }
    std::vector<GuidedTutorialType> started;
};

// The animation lasts 4 seconds, so an event at 3.5 falls inside it. {EVENT} is no markup: Dragon
// replaces it before the text is parsed.
constexpr const char* SKELETON = R"(<Skeleton atlas="test/dragon">
  <Bone name="root"/>
  <Animation name="all_anim" duration="4">
    <Translate bone="root" time="0" x="0" y="0"/> <Translate bone="root" time="4" x="0" y="1"/>
    {EVENT}
  </Animation>
</Skeleton>
)";

/// A dragon of the given skeleton with a mouth and a fire, as the first-time asset holds them.
std::shared_ptr<FTUETutorialAsset> Dragon(engine::Application& app, bool breathes) {
    std::string skeleton = SKELETON;
    // The 7 is the length of "{EVENT}". The silent dragon gets an empty string there, so its
    // animation still plays but raises no event.
    skeleton.replace(skeleton.find("{EVENT}"), 7, breathes ? R"(<Event name="fire_fx" time="3.5"/>)" : "");
    // Each kind has its own path because both are added to the same resource store during one
    // test.
    const std::string path = breathes ? "test/breathing.skel" : "test/silent.skel";
    app.Resources().AddObject(path, engine::SkeletonData::Parse(skeleton, path));
    const auto made = [&](const char* xml) {
        auto roots = engine::SceneLoader(app.Resources()).LoadSceneText(xml, "dragon.xml");
        roots.front()->SetTemplate(true);
        return roots.front();
    };
    auto asset = std::make_shared<FTUETutorialAsset>();
    const std::string dragon =
        R"(<Scene><Node name="redDragon"><SkeletonAnimation skeleton=")" + path + R"("/></Node></Scene>)";
    asset->redDragon = made(dragon.c_str());
    asset->redDragonMouth = made(R"(<Scene><Node name="redDragonMouth"><ParticleEmitter/></Node></Scene>)");
    asset->redDragonFire = made(R"(<Scene><Node name="redDragonFire"><ParticleEmitter/></Node></Scene>)");
    return asset;
}

// A reportedAt of -1 means that no step was started within the time allowed, which no real time
// can be mistaken for.
struct Ending {
    bool mouthLitBeforeTheEvent = false;
    double reportedAt = -1;
};

/// Runs the battle's end frame by frame on the virtual clock, for at most ten seconds of it.
Ending RunTheEnd(engine::Application& app, Battle& battle, const std::shared_ptr<FTUETutorialAsset>& asset,
                 StepsStarted& steps) {
    Ending ending;
    const auto phase = std::make_shared<CompleteTutorialBattlePhase>(&battle, asset);
    const double start = app.Time().unscaledTime;
    // As the battle steps its routines: a routine yielded runs at once, inside the one that yielded it.
    std::vector<BattleRoutine> chain{phase->Routine()};
    while (app.Time().unscaledTime - start < 10 && steps.started.empty()) {
        // Steps the innermost routine until one yields something other than a routine, which ends
        // this frame's work. A finished routine is popped and its parent goes on in the same
        // frame, so nesting costs no extra frames that would shift the measured times.
        while (!chain.empty()) {
            if (!chain.back().Step()) {
                chain.pop_back();
                continue;
            }
            if (chain.back().LastYield() != BattleRoutine::Yielded::Routine) break;
            chain.push_back(chain.back().TakeRoutine());
        }
        // Looked at after the routines and before the clock moves, so a mouth lit in the very
        // first frame is seen at time 0. Only a mouth active before 3.5 seconds counts, since the
        // event itself lights it from then on.
        for (const auto& node : app.ActiveScene().Roots())
            if (node->Name() == "redDragon")
                for (const auto& child : node->Children())
                    if (child->Name() == "redDragonMouth" && child->ActiveSelf() &&
                        app.Time().unscaledTime - start < 3.5)
                        ending.mouthLitBeforeTheEvent = true;
        app.Step(1.0 / 60);
    }
    if (!steps.started.empty()) ending.reportedAt = app.Time().unscaledTime - start;

    return ending;
}

class TutorialBattleEnd : public ClientTest {};

TEST_F(TutorialBattleEnd, TheDragonBreathesAtItsEventAndWithoutOneAtOnceThenTheBattleStepIsReported) {
    RegisterGameTypes(app);
    auto steps = std::make_shared<StepsStarted>();
    TutorialViews::Install(app, steps);
    ASSERT_NE(TutorialController::Instance(), nullptr);
    for (const bool breathes : {true, false}) {
        // RunTheEnd stops as soon as this list holds a step, so one left from the first dragon
        // would end the second run before it began.
        steps->started.clear();
        BattleSetup setup;
        setup.allies = {Fighter("ally", CachedFighterType::Ally)};
        setup.waves = {{Fighter("wolf", CachedFighterType::Fighter)}};
        BattleRig rig(setup);

        const auto ending = RunTheEnd(app, *rig.battle, Dragon(app, breathes), *steps);
        EXPECT_TRUE(rig.battle->Board().Locked()) << breathes;
        ASSERT_EQ(steps->started, std::vector<GuidedTutorialType>{GuidedTutorialType::CharacterCreate})
            << (breathes ? "a breathing dragon" : "a dragon without the event") << " ends the step";
        // Only the silent dragon may show its mouth early: without an event to wait for, it
        // breathes at once.
        EXPECT_EQ(ending.mouthLitBeforeTheEvent, !breathes);
        // Two seconds of fire after the breath; the fade needs no time without a HUD.
        if (breathes)
            EXPECT_NEAR(ending.reportedAt, 3.5 + CompleteTutorialBattlePhase::FIRE_SECONDS, 0.2);
        else
            EXPECT_NEAR(ending.reportedAt, CompleteTutorialBattlePhase::FIRE_SECONDS, 0.2);
        for (const auto& node : app.ActiveScene().Roots())
            EXPECT_NE(node->Name(), "redDragon") << "the dragon is gone";
    }
}

}  // namespace
}  // namespace corvel::testing
