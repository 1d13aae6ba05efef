#pragma once

#include <memory>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "battle/BattleBuilder.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/phases/TurnPhases.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/hud/AbilityButtonGroup.h"
#include "battle_view/hud/BattleAbilityButton.h"
#include "data/battle/Shape.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "ui/PackageSupport.h"

namespace corvel::testing {

/// A battle waiting for the player's choice, with the ally deck's cards in a HUD canvas beside a discard
/// button, a board seen straight from above (72 pixels a cell, cell (0, 0) at the screen's centre) and
/// pointer events from the real event system. The battle is stepped only when a test says so.
class HudRig : public PackageTest {
protected:
    static constexpr std::string_view SCENE = R"(<Scene>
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
    <Node name="Discard" anchor="bottom-right" size="120 120" position="-100 100">
      <Image sprite="Theme/Frames/card" type="Sliced"/>
      <DiscardButton OverDiscardImage="#Glow"/>
      <Node name="Glow" anchor="stretch" inset="-16 -16 -16 -16"><Image sprite="UI/Hud/discard_glow" raycastTarget="false"/></Node>
    </Node>
 <Node name="AllyBar" anchor="top-left" size="240 52" position="40 -40" use="Prefab/Battle/HudHealthBar"/>
    <Node name="Allies" anchor="bottom-left" size="600 176" position="320 120" use="Prefab/Battle/HudAbilityButtonGroup"/>
  </Node>
</Scene>)";

    explicit HudRig(BattleSetup setup = ThreeAllies()) : rig(setup) {
        controller = Load(SCENE).GetComponent<BattleController>();
        for (const auto& root : app.ActiveScene().Roots())
            if (root->Name() == "Hud") hud = root.get();
        auto& camera = app.CreateNode("Main Camera");
        camera.SetTag("MainCamera");
        camera.SetLocalPosition({0, 10, 0});
        camera.SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0)));
        auto& lens = camera.AddComponent<engine::CameraComponent>();
        lens.SetOrthographic(true);
        lens.SetOrthographicSize(5);
        board = &app.CreateNode("Board").AddComponent<BoardController>();
        board->Setup(std::shared_ptr<Board>(rig.battle, &rig.battle->Board()));
        controller->Setup(rig.battle);
        controller->SetEnabled(false);  // The test steps the battle itself.
        rig.battle->StartBattle();
        rig.battle->Update();
        group = hud->GetComponentInChildren<AbilityButtonGroup>();
        group->Setup(rig.battle->Player().AllyAbilities().shared_from_this());
        WaitUntilStill("the cards to be dealt");
    }

    static BattleSetup ThreeAllies() {
        BattleSetup setup;
        for (const char* name : {"a1", "a2"})
            setup.allies.push_back(Fighter(
                name, CachedFighterType::Ally, {.health = 100, .physicalAttack = 10},
                {TeamAbility(std::string("slash-") + name, TeamTargetType::Opponent, Physical(1.f))}));
        auto row = std::make_shared<Shape>(3, 1, Index2{1, 0}, std::vector<Index2>{{0, 0}, {1, 0}, {2, 0}});
        setup.allies.push_back(Fighter("a3", CachedFighterType::Ally, {.health = 100, .physicalAttack = 10},
                                       {ShapeAbility("sweep", row, Physical(1.f))}));
        setup.waves = {{Fighter("e1", CachedFighterType::Fighter, {.health = 1000})}};
        return setup;
    }

    PlayerAbilityButton& Card(std::size_t index) const {
        return *dynamic_cast<PlayerAbilityButton*>(group->Buttons().at(index));
    }
    /// The cards of team abilities, which any cell accepts, in row order; and the one with a board shape.
    PlayerAbilityButton& TeamCard(std::size_t index) const {
        std::vector<PlayerAbilityButton*> found;
        for (std::size_t i = 0; i < 3; ++i)
            if (!Card(i).Ability()->GetShape()) found.push_back(&Card(i));
        return *found.at(index);
    }
    PlayerAbilityButton& ShapeCard() const {
        for (std::size_t i = 0; i < 3; ++i)
            if (Card(i).Ability()->GetShape()) return Card(i);
        throw std::logic_error("no card with a shape");
    }
    engine::Node& DiscardNode() const { return *hud->Find("Discard"); }
    /// The screen point over a board cell.
    static glm::vec2 CellPoint(int x, int y) { return {640 + 72.f * x, 360 + 72.f * y}; }

    /// Presses on the card's body and drags it up past the threshold, so that its drag has begun there.
    glm::vec2 BeginDrag(PlayerAbilityButton& card, int pointer = 0) {
        const glm::vec2 start = CentreOf(card.DragTransform()->Owner());
        Input().PressPointer(pointer, start);
        Frame();
        Input().MovePointer(pointer, start + glm::vec2(0, 12));
        Frame();
        return start + glm::vec2(0, 12);
    }
    void MoveTo(glm::vec2 point, int pointer = 0) {
        Input().MovePointer(pointer, point);
        Frame();
    }
    void Release(glm::vec2 point, int pointer = 0) {
        Input().ReleasePointer(pointer, point);
        Frame();
    }
    /// Begins a drag, arms it over the cards and releases it at the point.
    void DragTo(PlayerAbilityButton& card, glm::vec2 target) {
        const glm::vec2 begun = BeginDrag(card);
        MoveTo(begun + glm::vec2(0, 60));
        MoveTo(begun + glm::vec2(0, 90));
        MoveTo(target);
        MoveTo(target + glm::vec2(1, 0));
        Release(target + glm::vec2(1, 0));
    }

    BattleRig rig;
    engine::Node* hud = nullptr;
    BoardController* board = nullptr;
    BattleController* controller = nullptr;
    AbilityButtonGroup* group = nullptr;
};

}  // namespace corvel::testing
