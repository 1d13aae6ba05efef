/*
 * Checks the views at the side of the battle that show the allies: the row of portrait panels, the
 * tall picture that slides up over a button, and the side panel that opens and shuts. The nodes
 * are built in code and tied to the components by field name through References, then the
 * application is stepped by fixed amounts so that the animations can be measured. The panel tests
 * share a fixture with a real battle behind it, while the slider and the side panel each need only
 * an application of their own.
 */
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "assets/content/AllyAsset.h"
#include "battle/BattleBuilder.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle_view/References.h"
#include "battle_view/allies/AlliesPanel.h"
#include "battle_view/allies/AllyPortraitSlider.h"
#include "battle_view/allies/BattleSidePanelAnimator.h"
#include "engine/core/Application.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"

namespace corvel {
namespace {

using testing::References;

// The reference stays valid after the local pointer goes, because the parent now holds the node.
// It has a RectTransform from the start, so callers can use Rect() at once.
engine::Node& Child(engine::Node& parent, std::string name) {
    auto node = engine::Node::Create(std::move(name));
    node->SetParent(&parent, false);
    node->AddComponent<engine::RectTransform>();
    return *node;
}

/// Two allies and a panel template with a name, a portrait under a shaking frame, and a skull.
class AlliesPanelView : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's types are registered before any of its components is added to a node.
        RegisterGameTypes(app);
        testing::BattleSetup setup;
        setup.allies = {testing::Fighter("first", CachedFighterType::Ally),
                        testing::Fighter("second", CachedFighterType::Ally)};
        setup.waves = {{testing::Fighter("wolf", CachedFighterType::Fighter)}};
        rig = std::make_unique<testing::BattleRig>(setup);

        auto& root = app.CreateNode("Allies");
        root.AddComponent<engine::RectTransform>();
        auto& panelNode = Child(root, "AllyPanel");
        auto& frame = Child(panelNode, "Frame");
        auto& name = Child(frame, "Name").AddComponent<engine::Text>();
        auto& portrait = Child(frame, "Portrait").AddComponent<engine::Image>();
        auto& skull = Child(frame, "Skull").AddComponent<engine::Image>();
        auto& panel = panelNode.AddComponent<AllyPanel>();
        // The keys are the field names that AllyPanel describes. The shaking transform is the
        // frame's, so name, portrait and skull move together while the panel's own node stays put.
        References::Set(panel, {{"allyName", name.shared_from_this()},
                                {"allyPortrait", portrait.shared_from_this()},
                                {"skullPortrait", skull.shared_from_this()},
                                {"shakeTransform", frame.Rect()->shared_from_this()}});
        allies = &root.AddComponent<AlliesPanel>();
        References::Set(*allies, {{"allyPanelTemplate", panel.shared_from_this()}});
        templateNode = &panelNode;
    }

    // Looks the portrait up by node name inside the given panel, so it works on the copies made
    // from the template as well as on the template itself.
    static engine::Image& Portrait(AllyPanel& panel) {
        return *panel.Owner().FindInSubtree("Portrait")->GetComponent<engine::Image>();
    }
    static bool SkullShown(AllyPanel& panel) { return panel.Owner().FindInSubtree("Skull")->ActiveSelf(); }

    // The damage has no attacker and carries only hit points. It goes through the fighter's own
    // Hurt, so the panel hears of it as it would in a battle.
    void Hurt(AllyFighter& ally, int hitPoints) {
        auto damage = std::make_shared<DamageValues>();
        damage->hitPoints = hitPoints;
        ally.Hurt(nullptr, damage);
    }

    // Declared before the rig, so it is destroyed after it.
    engine::Application app{engine::Application::Options{{}, 3, true}};
    std::unique_ptr<testing::BattleRig> rig;
    // Plain pointers to objects that the application's nodes own. They are good for as long as the
    // nodes live.
    AlliesPanel* allies = nullptr;
    engine::Node* templateNode = nullptr;
};

TEST_F(AlliesPanelView, MakesOnePanelPerAllyInOrderAndHidesTheTemplate) {
    const auto& fighters = *rig->battle->Player().Allies();
    allies->Setup(fighters, nullptr);
    const auto panels = allies->GetAllyPanels();
    ASSERT_EQ(panels.size(), 2u);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        EXPECT_EQ(panels[i]->Ally(), fighters[i].get());
        EXPECT_EQ(panels[i]->Owner().FindInSubtree("Name")->GetComponent<engine::Text>()->GetText(),
                  fighters[i]->DisplayName);
        EXPECT_TRUE(panels[i]->Owner().ActiveSelf());
        EXPECT_FALSE(SkullShown(*panels[i]));
    }
    // The template is hidden by Setup, not by the fixture, which leaves it active.
    EXPECT_FALSE(templateNode->ActiveSelf());
}

TEST_F(AlliesPanelView, AHitShakesAndFlashesRedThenTheFallenKeepTheirSkullAndDarkTint) {
    const auto& fighters = *rig->battle->Player().Allies();
    allies->Setup(fighters, nullptr);
    auto& panel = *allies->GetAllyPanels()[0];
    auto* frame = panel.Owner().FindInSubtree("Frame")->Rect();

    // The event is also raised by hand with null for the damage, so the panel surely gets a health
    // change that no damage caused, whatever Heal itself does.
    fighters[0]->Heal(nullptr, 5);
    fighters[0]->OnFighterHealthChanged.Raise(fighters[0].get(), nullptr);
    EXPECT_FALSE(panel.IsShaking()) << "only damage shakes";

    Hurt(*fighters[0], 30);
    EXPECT_TRUE(panel.IsShaking());
    app.Step(0.05);
    // The portrait is white at rest, with red and green equal, so a gap of more than 0.5 between
    // them can only come from the flash.
    EXPECT_GT(Portrait(panel).GetColor().r - Portrait(panel).GetColor().g, 0.5f) << "red at first";
    // Twenty steps of 0.05 make a full second, twice the half second that the shake takes, so the
    // colour and the frame must be back at rest.
    for (int i = 0; i < 20; ++i) app.Step(0.05);
    EXPECT_FALSE(panel.IsShaking()) << "about half a second";
    EXPECT_EQ(Portrait(panel).GetColor(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(frame->AnchoredPosition(), glm::vec2(0));

    // A killing blow: the skull shows, and the tint stays dark once the flash has ended.
    Hurt(*fighters[0], 1000);
    EXPECT_TRUE(SkullShown(panel));
    for (int i = 0; i < 20; ++i) app.Step(0.05);
    EXPECT_EQ(Portrait(panel).GetColor(), (engine::Color{0.3f, 0.3f, 0.3f, 0.9f}));
    // Each panel follows its own ally: the second one was never hurt and shows no skull.
    EXPECT_FALSE(SkullShown(*allies->GetAllyPanels()[1]));
}

TEST(PortraitSlider, RisesByTheSmallerOfTwiceTheButtonAndThePictureAndSlidesBack) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    auto& canvas = app.CreateNode("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    auto& button = Child(canvas, "Button");
    button.Rect()->SetSizeDelta({100, 100});
    // In each case the travel is the smaller of maxHeight and the picture's height less 5, and not
    // below 0. So 150 gives 145, 400 is held to 200, a maxHeight of 0 allows no travel, and 3
    // would give -2 but gives 0. Twice the button's height is also 200.
    const struct {
        float maxHeight;
        float pictureHeight;
        float travel;
    } cases[] = {{200, 150, 145}, {200, 400, 200}, {0, 400, 0}, {200, 3, 0}};  // the last cannot rise
    for (const auto& [maxHeight, pictureHeight, travel] : cases) {
        SCOPED_TRACE(pictureHeight);
        // The ally's art, 100 wide at the button's width: its height is the picture's.
        auto art = std::make_shared<AllyAsset>();
        art->fullFrontalArt = engine::Texture::Solid(100, static_cast<int>(pictureHeight), {1, 1, 1, 1});
        // Kept as a shared pointer so that the node can still be asked whether it is live after
        // the slider has destroyed it.
        const auto sliderNode =
            std::static_pointer_cast<engine::Node>(Child(canvas, "Slider").shared_from_this());
        auto& picture = sliderNode->AddComponent<engine::RawImage>();
        auto& slider = sliderNode->AddComponent<AllyPortraitSlider>();
        slider.SetMaxHeight(maxHeight);
        slider.SetUp(art, *button.Rect());
        EXPECT_FLOAT_EQ(picture.Owner().Rect()->Size().y, pictureHeight);
        EXPECT_FLOAT_EQ(slider.SliderTravelDistance(), travel);
        // On a screen 720 pixels high a canvas unit travels 0.72 pixels, as the ability buttons do.
        EXPECT_FLOAT_EQ(sliderNode->WorldPosition().y, -pictureHeight * 0.72f) << "just below the edge";
        EXPECT_FLOAT_EQ(slider.SliderUpPosition().y - slider.SliderDownPosition().y, travel * 0.72f);
        slider.Show();
        // Thirty frames are half a second, enough for the slide to settle in either direction.
        for (int i = 0; i < 30; ++i) app.Step(1.0 / 60);
        EXPECT_LT(glm::distance(sliderNode->WorldPosition(), slider.SliderUpPosition()), 0.01f);
        EXPECT_TRUE(picture.Enabled());
        slider.HideAndDestroy();
        for (int i = 0; i < 30; ++i) app.Step(1.0 / 60);
        EXPECT_FALSE(sliderNode->IsLive()) << "lowered and removed";
    }
}

TEST(SidePanel, TogglesOpenAndShutInATenthOfASecondAndFollowsAWidthChange) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    auto& root = app.CreateNode("Side");
    root.AddComponent<engine::RectTransform>();
    auto& mover = Child(root, "Mover");
    auto& content = Child(mover, "Content");
    // The open position follows from these widths: 300 of content less 60 of handle moves the
    // mover 240 to the left.
    content.Rect()->SetSizeDelta({300, 400});
    auto& handle = Child(mover, "Handle");
    handle.Rect()->SetSizeDelta({60, 60});
    auto& group = mover.AddComponent<engine::CanvasGroup>();
    auto& panel = root.AddComponent<BattleSidePanelAnimator>();
    // The names must match the fields exactly, capital letter of ButtonSizer included, or the
    // reference stays unset.
    References::Set(panel, {{"mover", mover.Rect()->shared_from_this()},
                            {"content", content.Rect()->shared_from_this()},
                            {"canvasGroup", group.shared_from_this()},
                            {"ButtonSizer", handle.Rect()->shared_from_this()}});
    panel.SetExpansion(0);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    panel.ToggleSlideBar();
    // Six steps of 0.02 make 0.12 seconds, just over the tenth that the move takes.
    for (int i = 0; i < 6; ++i) app.Step(0.02);
    EXPECT_FLOAT_EQ(panel.ExpansionAmount(), 1);
    EXPECT_FLOAT_EQ(mover.Rect()->AnchoredPosition().x, -240);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    panel.SetWidth(400);
    app.Step(0.02);
    // The same sum with the new width: 400 less 60 is 340. The position changes in the step after
    // SetWidth, with no toggle needed.
    EXPECT_FLOAT_EQ(mover.Rect()->AnchoredPosition().x, -340) << "a new width moves it the next frame";
    panel.ToggleSlideBar();
    for (int i = 0; i < 6; ++i) app.Step(0.02);
    EXPECT_NEAR(panel.ExpansionAmount(), 0, 1e-5);
    // No frame is stepped after this, so the amount has no time to move and only the target is
    // checked. The toggle decides by the target, not by how far open the panel is now.
    panel.SetExpansion(0.4f);
    panel.Colapse();
    panel.ToggleSlideBar();
    EXPECT_EQ(panel.ExpansionTarget(), 1) << "a target below a half toggles open";
}

}  // namespace
}  // namespace corvel
