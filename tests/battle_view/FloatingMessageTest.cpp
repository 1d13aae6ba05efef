/*
 * Checks the wording of floating damage messages and their timing on a name plate loaded from
 * scene text. Hits raised on an enemy are queued by the controller and appear over later frames,
 * each as a text of its own beside the hidden template. The timing test therefore steps the
 * application and compares the visible texts before and after each frame.
 */
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "battle/BattleBuilder.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/WavePhases.h"
#include "battle_view/fighters/FloatingMessageController.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/text/Text.h"

namespace corvel::testing {
namespace {

/// A name plate's message area: 80 units high, messages fading out and rising over their life.
constexpr std::string_view PLATE = R"(<Scene>
  <Node name="Plate" size="120 80">
    <Canvas/>
    <FloatingMessageController textTemplate="#Message">
      <alphaCurve><keys><key time="0" value="1"/><key time="1" value="0"/></keys></alphaCurve>
      <movementCurve><keys><key time="0" value="0"/><key time="1" value="1"/></keys></movementCurve>
      <sizeCurve><keys><key time="0" value="1"/><key time="1" value="1"/></keys></sizeCurve>
    </FloatingMessageController>
    <Node name="Message" size="120 30"><Text style="body"/></Node>
  </Node>
</Scene>)";

TEST(FloatingMessages, ReadTheSignedAmountAndTheKindOfHit) {
    // The text prints the second, signed number of the hit, and the kind adds a word unless it is
    // None.
    const struct {
        DamageValues hit;
        const char* text;
    } cases[] = {{{40, -40, DamageType::Crit}, "-40 CRITICAL"},
                 {{12, -12, DamageType::Glance}, "-12 GLANCE"},
                 {{25, -25, DamageType::None}, "-25"},
                 {{0, 0, DamageType::None}, "0"}};
    for (const auto& [hit, text] : cases) EXPECT_EQ(FloatingMessageController::MessageFor(hit), text);
}

TEST(FloatingMessages, HitsInOneFrameStartAFifthOfASecondApartAndEachIsGoneAfterTwoSeconds) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    auto roots = engine::SceneLoader(app.Resources()).LoadSceneText(PLATE, "plate-test.xml");
    app.ActiveScene().AddRoot(roots.front());
    auto* controller = roots.front()->GetComponent<FloatingMessageController>();
    BattleSetup setup;
    setup.allies = {Fighter("ally", CachedFighterType::Ally)};
    setup.waves = {{Fighter("wolf", CachedFighterType::Fighter)}};
    BattleRig rig(setup);
    const auto wolf = rig.battle->Waves()[0]->AllEnemies()[0];
    controller->Setup(wolf);

    const auto messages = [&] {
        std::vector<std::string> shown;
        // The template itself is hidden: every text shown is a message.
        for (const auto* text : roots.front()->GetComponentsInChildren<engine::Text>())
            shown.push_back(text->GetText());
        return shown;
    };
    // All three hits arrive before any frame is stepped, so the gaps between the messages come
    // from the controller alone.
    for (const int amount : {5, 6, 7})
        wolf->OnFighterHealthChanged.Raise(wolf.get(),
                                           std::make_shared<DamageValues>(DamageValues{amount, -amount}));
    // Frames count from 0, so frame 3 ends at 4 * 0.06 = 0.24 s.
    std::vector<int> starts;
    for (int frame = 0; frame < 20; ++frame) {
        // Comparing counts works because the loop covers only 1.2 s: no message reaches its two
        // seconds and drops out while another starts.
        const auto before = messages().size();
        app.Step(0.06);
        if (messages().size() > before) starts.push_back(frame);
    }
    // At 0.06 s a frame: the first past 0.2 s (0.24), then past each start + 0.2 s (0.48, 0.72).
    EXPECT_EQ(starts, (std::vector<int>{3, 7, 11}));
    EXPECT_EQ(messages(), (std::vector<std::string>{"-5", "-6", "-7"}));
    // These 2.4 s bring the total to 3.6 s, past the end of the last message at about 0.72 + 2 =
    // 2.72 s.
    for (int frame = 0; frame < 40; ++frame) app.Step(0.06);
    EXPECT_TRUE(messages().empty()) << "each message lives two seconds";

    // Once the plate is gone its enemy's hits show nothing.
    app.Destroy(*roots.front());
    // The step lets the destruction take effect before the next hit. What follows has no
    // expectation of its own: the event and the frame only have to run through.
    app.Step(0.05);
    wolf->OnFighterHealthChanged.Raise(wolf.get(), std::make_shared<DamageValues>(DamageValues{1, -1}));
    app.Step(0.05);
}

}  // namespace
}  // namespace corvel::testing
