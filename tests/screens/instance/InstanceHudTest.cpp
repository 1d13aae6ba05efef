/*
 * Drives the ally panel and the loot pop-ups through their real prefabs and reads back what they
 * display. The panel test feeds one display a series of allies, so each case also has to undo the
 * look left by the case before it. The loot tests share a fixture that hands the controller a
 * one-node map; results go into its queue, and pop-ups come out only as frames run. Timings are
 * therefore counted in frames of a sixtieth of a second, and the order of Frames calls within a
 * test matters.
 */
#include <gtest/gtest.h>

#include "InstanceMapParts.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/world/instance/InstanceUICanvas.h"
#include "screens/world/instance/LootViewController.h"
#include "ui/PackageSupport.h"
#include "world/model/InstanceRun.h"
#include "world/records/InstanceTileData.h"

namespace corvel::testing {
namespace {

using InstanceAllyPanelTest = PackageTest;

TEST_F(InstanceAllyPanelTest, ShowsHealthAndGreysAFallenAllyUnderItsSkull) {
    auto& hud = Load(R"(<Scene><Node name="HUD" use="Prefab/Instance/InstanceHUD"/></Scene>)");
    auto* panel = hud.FindInSubtree("AllyTemplate")->GetComponent<InstanceAllyDisplay>();
    ASSERT_NE(panel, nullptr);
    // Fill is health over maximum, so 40 of 80 gives 0.5. The 80/80 row follows the fallen ally on
    // purpose: skull and tint must go back to normal on the same panel. A maximum of 0 must give
    // an empty bar instead of a division by zero, and since health is 5 there, the ally does not
    // count as down.
    const struct {
        std::int32_t health, maximum;
        float fill;
        bool down;
    } cases[] = {{40, 80, 0.5f, false}, {0, 80, 0, true}, {80, 80, 1, false}, {5, 0, 0, false}};
    for (const auto& [health, maximum, fill, down] : cases) {
        panel->SetAlly(
            std::make_shared<InstanceAlly>(std::vector<std::shared_ptr<BuffEffectData>>{},
                                           InstanceAllyData("f1", "nobody", 1, health, maximum, {})));
        EXPECT_FLOAT_EQ(panel->HealthBar()->FillAmount(), fill) << health << "/" << maximum;
        EXPECT_EQ(panel->Skull()->ActiveSelf(), down) << health << "/" << maximum;
        const engine::Color tint = down ? InstanceAllyDisplay::DOWN_TINT : engine::Color{1, 1, 1, 1};
        EXPECT_EQ(panel->Headshot()->GetColor(), tint) << health << "/" << maximum;
    }
    panel->SetInteractable(false);
    EXPECT_FALSE(panel->Interactable());
}

class LootViewTest : public PackageTest {
protected:
    LootViewTest()
        : loot(*Load(R"(<Scene><Node name="Loot" use="Prefab/Instance/LootView"/></Scene>)")
                    .GetComponent<LootViewController>()) {
        // The single node stands at x 2, y 1; the x is what the first test expects its pop-up to
        // have. "elsewhere" is deliberately absent from this map.
        loot.Setup(std::make_shared<TestInstance>(std::vector<TestNode>{{"cache", {2, 1}}}));
    }

    // Searches the children afresh on each call, because pop-ups come and go between frames. A
    // pointer from an earlier call is good only while its pop-up is still alive.
    std::vector<InstanceItemReceived*> Shown() const {
        std::vector<InstanceItemReceived*> shown;
        for (auto* popup : loot.Owner().GetComponentsInChildren<InstanceItemReceived>())
            shown.push_back(popup);
        return shown;
    }

    static ItemQtyRef Gold(std::int64_t amount) {
        return {ItemContentRef(ItemType::Currency, "gold"), amount};
    }

    LootViewController& loot;
};

TEST_F(LootViewTest, CurrenciesRiseFromTheNodeOneEveryHalfSecondAndGoTwoSecondsLater) {
    NodeResult step("cache");
    // Loot and rewards are separate lists of the result but end in one queue, loot first: "+ 40"
    // has to appear before "+ 7".
    step.gainedLoot = std::vector<ItemQtyRef>{Gold(40)};
    step.gainedRewards = std::vector<ItemQtyRef>{Gold(7)};
    loot.OnNodeArrival(step);
    EXPECT_EQ(loot.Queued(), 2u);
    EXPECT_TRUE(Shown().empty());
    Frames(31);  // Half a second: the first rises.
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->QuantityText()->GetText(), "+ 40");
    const float startY = shown[0]->Owner().WorldPosition().y;
    EXPECT_NEAR(shown[0]->Owner().WorldPosition().x, 2, 1e-5);
    Frames(30);  // Half a second more: the next rises beside it.
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1]->QuantityText()->GetText(), "+ 7");
    EXPECT_GT(shown[0]->Owner().WorldPosition().y, startY) << "it rises";
    // Frame 153 since arrival, about 2.55 s: the first pop-up came at 0.5 s and has passed its two
    // seconds, while the second came at 1 s and stays until 3 s.
    Frames(92);  // Two seconds after the first appeared.
    EXPECT_EQ(Shown().size(), 1u);
    Frames(30);  // Half a second more: the last has gone too.
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LootViewTest, ANodeWithoutLootShowsNothingAndTheRaidsScaleMakesAPopUpLargerAndFaster) {
    loot.OnNodeArrival(NodeResult("cache"));
    loot.OnNodeArrival(NodeResult("elsewhere"));
    EXPECT_EQ(loot.Queued(), 0u);
    // The result passed below holds a pointer to this list, so it needs a name and a lifetime of
    // its own. The null beside it stands for an absent list and must add nothing.
    const std::vector<ItemQtyRef> gold{Gold(3)};
    loot.ShowLootResult({0, 0}, 50, {nullptr, &gold});
    Frames(31);  // Half a second: it rises.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_FLOAT_EQ(Shown()[0]->VerticalSpeed(), 50);
    EXPECT_FLOAT_EQ(Shown()[0]->Owner().LocalScale().x, 50);
}

TEST_F(LootViewTest, APopUpFromANodeUnderTheTopBarsStartsJustBelowThemAndRisesNoFurther) {
    auto& camera =
        Load(R"(<Scene><Node name="Camera" use="Prefab/MainCamera" position="2 -1 -10"/></Scene>)");
    // The view is 5 units high and the bars take 130/720 of it, about 0.9 units, so they reach
    // down to y 0.6. The node at y 1 lies behind them, which forces the pop-up to start lower than
    // its node.
    camera.GetComponent<engine::CameraComponent>()->SetOrthographicSize(2.5f);  // Its top edge at y 1.5.
    const std::vector<ItemQtyRef> gold{Gold(3)};
    loot.ShowLootResult({2, 1}, 1, {nullptr, &gold});
    const auto screen = engine::FrameRenderer::Of(app).ScreenSize();
    // Screen y grows upwards here, so the limit is the height less the bars' share: 590 on a
    // screen 720 high.
    const float limit = static_cast<float>(screen.y) * (1 - 130.f / 720);
    // Checked after every frame, as the rise could cross the limit at a moment that a single look
    // at the end would miss. The half pixel allows for rounding.
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        for (auto* popup : Shown()) {
            const auto view = engine::CameraComponent::Main()->View(screen);
            EXPECT_LE(view.WorldToScreenPoint(popup->QuantityText()->Owner().WorldPosition()).y, limit + 0.5f)
                << "frame " << frame;
        }
    }
    // Without a pop-up the loop above would check nothing and still pass. Sixty frames are one
    // second: past the half-second wait and short of the pop-up's end.
    EXPECT_FALSE(Shown().empty());
}

}  // namespace
}  // namespace corvel::testing
