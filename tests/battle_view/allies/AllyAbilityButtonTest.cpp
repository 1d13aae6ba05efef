/*
 * Tests the allies' ability cards with the real prefab from the package, in a scene with a battle,
 * a board, a camera and a HUD canvas. The fixture loads the scene, finds the canvas, sets up the
 * controllers and brings the battle to the point where the cards are dealt. The tests then drag a
 * card with a simulated pointer to raise its ally's picture, or kill an ally and look at what its
 * card shows.
 */
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "assets/content/AllyAsset.h"
#include "battle/BattleBuilder.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle_view/allies/AllyAbilityButton.h"
#include "battle_view/allies/AllyPortraitSlider.h"
#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/hud/AbilityButtonGroup.h"
#include "battle_view/windows/BattleUICanvas.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "ui/PackageSupport.h"

namespace corvel::testing {
namespace {

/// Every ally's art: a tall picture.
class AllyArt final : public IAllyAssetCollection {
public:
    AllyArt() { art->fullFrontalArt = engine::Texture::Solid(200, 300, {0.8f, 0.6f, 0.4f, 1}); }
    // The name is ignored: each ally gets the same picture, 200 by 300, so every card has art to
    // raise.
    std::shared_ptr<AllyAsset> GetAlly(const std::string&) const override { return art; }
    std::shared_ptr<AllyAsset> art = std::make_shared<AllyAsset>();
};

/// The allies' cards from the package in a HUD canvas, over a battle waiting for the player's choice.
class AllyCards : public PackageTest {
protected:
    // The rig is built first, in the initializer list, since the body hands its battle and board
    // to the controllers.
    AllyCards() : rig(ThreeAllies()) {
        controller = Load(R"(<Scene>
  <Node name="Battle">
    <BattleController battleWaveControllerTemplate="#WaveTemplate" wavesParent="#Waves"/>
    <Node name="Waves"/>
    <Node name="WaveTemplate" active="false">
      <BattleWaveController fighterControllerTemplate="#FighterTemplate"/>
      <Node name="FighterTemplate"><FighterController/></Node>
    </Node>
  </Node>
  <Node name="Hud" anchor="stretch">
    <Canvas/>
    <Node name="Allies" anchor="bottom" pivot="0.5 0" size="600 176" position="0 24"
          use="Prefab/Battle/HudAllyAbilityButtonGroup"/>
  </Node>
</Scene>)")
                         .GetComponent<BattleController>();
        // Load returns the Battle node, so the HUD, a second root of the same scene, is looked up
        // by name.
        for (const auto& root : app.ActiveScene().Roots())
            if (root->Name() == "Hud") hud = root.get();
        hud->AddComponent<BattleUICanvas>();
        // The art lookup has to be in place before the cards are set up further down, as they show
        // their allies.
        auto& lookup = app.CreateNode("AllyArt").AddComponent<AllyAssetCollectionController>();
        lookup.Setup(std::make_shared<AllyArt>());
        auto& camera = app.CreateNode("Main Camera");
        camera.SetTag("MainCamera");
        camera.SetLocalPosition({0, 10, 0});
        // A quarter turn about the x axis makes the camera, 10 units up, look along the vertical
        // at the board lying flat.
        camera.SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0)));
        camera.AddComponent<engine::CameraComponent>().SetOrthographic(true);
        auto* board = &app.CreateNode("Board").AddComponent<BoardController>();
        // This pointer shares ownership of the battle but points at its board, so the board cannot
        // vanish while the board controller holds it.
        board->Setup(std::shared_ptr<Board>(rig.battle, &rig.battle->Board()));
        controller->Setup(rig.battle);
        // Switched off once it is set up, so the test alone moves the battle: one start and one
        // update by hand, and no turn that runs on while a card is looked at.
        controller->SetEnabled(false);
        rig.battle->StartBattle();
        rig.battle->Update();
        group = hud->GetComponentInChildren<AbilityButtonGroup>();
        group->Setup(rig.battle->Player().AllyAbilities().shared_from_this());
        // The cards move while they are dealt, and a position read before they rest would be out
        // of date by the time the pointer reaches it.
        WaitUntilStill("the cards to be dealt");
    }

    // Three allies with one slash each, named after its owner so that the abilities differ. The
    // enemy's 1000 health against an attack of 10 keeps the battle from ending.
    static BattleSetup ThreeAllies() {
        BattleSetup setup;
        for (const char* name : {"a1", "a2", "a3"})
            setup.allies.push_back(Fighter(
                name, CachedFighterType::Ally, {.health = 100, .physicalAttack = 10},
                {TeamAbility(std::string("slash-") + name, TeamTargetType::Opponent, Physical(1.f))}));
        setup.waves = {{Fighter("e1", CachedFighterType::Fighter, {.health = 1000})}};
        return setup;
    }

    // The index must be that of an ally's card: at() throws past the end, and the cast gives null
    // for another kind of button.
    AllyAbilityButton& Card(std::size_t index) const {
        return *dynamic_cast<AllyAbilityButton*>(group->Buttons().at(index));
    }

    BattleRig rig;
    engine::Node* hud = nullptr;
    BattleController* controller = nullptr;
    AbilityButtonGroup* group = nullptr;
};

TEST_F(AllyCards, ArmingRaisesTheAllysPictureAndLoweringKeepsItUntilTheNextArming) {
    auto& card = Card(0);
    const glm::vec2 start = CentreOf(card.DragTransform()->Owner());
    Input().PressPointer(0, start);
    Frame();
    // The pointer climbs in several moves with a frame after each, so that the card sees a drag
    // and not one jump.
    for (const float rise : {12.f, 70.f, 110.f, 150.f}) {
        Input().MovePointer(0, start + glm::vec2(0, rise));
        Frame();
    }
    auto* slider = card.DisplaySliderPortrait();
    ASSERT_NE(slider, nullptr) << "armed";
    EXPECT_TRUE(slider->Owner().IsChildOf(hud)) << "the picture rises on the HUD canvas";
    WaitUntilStill("the picture to rise");
    EXPECT_LT(glm::distance(slider->Owner().WorldPosition(), slider->SliderUpPosition()), 0.01f);
    // Canvas heights become screen pixels at the screen's height per thousand, as the cards' own travel.
    const float perUnit = static_cast<float>(engine::FrameRenderer::Of(app).ScreenSize().y) / 1000.f;
    const float height = slider->Owner().Rect()->Size().y;
    // Lowered, the picture stands its full height below the bottom edge, so none of it shows.
    EXPECT_FLOAT_EQ(slider->SliderDownPosition().y, -height * perUnit);
    EXPECT_FLOAT_EQ(slider->SliderUpPosition().y - slider->SliderDownPosition().y,
                    slider->SliderTravelDistance() * perUnit);
    EXPECT_FLOAT_EQ(slider->SliderUpPosition().x, card.Owner().WorldPosition().x) << "over its card";
    Snapshot("ally-card-armed");
    // Arming follows the drag a step late, so it takes two steps back below the line.
    Input().MovePointer(0, start + glm::vec2(0, 14));
    Frame();
    Input().MovePointer(0, start + glm::vec2(0, 13));
    WaitUntilStill("the picture to come down");
    // The slider is the same object as before, so the next arming can raise it again instead of
    // building another.
    EXPECT_EQ(card.DisplaySliderPortrait(), slider) << "lowered and kept";
    EXPECT_LT(glm::distance(slider->Owner().WorldPosition(), slider->SliderDownPosition()), 0.01f);
    // Letting go below the line sends the card home without using the ability.
    Input().ReleasePointer(0, start + glm::vec2(0, 14));
    WaitUntilStill("the card to come home");
}

TEST_F(AllyCards, AFallenAllysCardsShowItsSkullAndAHalfClearHeadshot) {
    auto damage = std::make_shared<DamageValues>();
    // Ten times the health the allies start with, so one hit kills.
    damage->hitPoints = 1000;
    const auto& allies = *rig.battle->Player().Allies();
    // The cards need not lie in the order of the allies, so the one to kill is found through the
    // first card's own ability.
    auto* owner = Card(0).Ability()->Source();
    for (const auto& ally : allies)
        if (ally.get() == owner) ally->Hurt(nullptr, damage);
    WaitUntilStill("the fall to show");
    EXPECT_TRUE(Card(0).Owner().FindInSubtree("Skull")->ActiveSelf());
    EXPECT_FLOAT_EQ(Card(0).Owner().FindInSubtree("Portrait")->GetComponent<engine::Image>()->GetColor().a,
                    0.5f);
    // The other two checks show that the fall marks only the cards of the fallen ally, and with
    // the skull alone, not the stun sign.
    EXPECT_FALSE(Card(1).Owner().FindInSubtree("Skull")->ActiveSelf());
    EXPECT_FALSE(Card(0).Owner().FindInSubtree("Stun")->ActiveSelf());
}

}  // namespace
}  // namespace corvel::testing
