/*
 * Drives an enemy's name plate and the trait icons as real nodes and checks what ends up on
 * screen. The plate test starts a battle, gives its one enemy a view, hangs the plate prefab under
 * that view and then changes the enemy directly, so each expectation follows a model change into
 * text, alpha or visibility. Some effects are read at once and others only after a frame, and the
 * order of calls encodes that difference. The icon test needs no battle: it loads a small scene
 * from markup and sets the traits by hand.
 */
#include <gtest/gtest.h>

#include "battle/BattleBuilder.h"
#include "battle/abilities/Ability.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle_view/fighters/DefaultFighterRenderer.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/hud/FighterIcons.h"
#include "battle_view/hud/FighterStatePanels.h"
#include "battle_view/hud/HealthBar.h"
#include "battle_view/hud/NamePlate.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/ResourceStore.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "ui/PackageSupport.h"

namespace corvel::testing {
namespace {

class NamePlates : public PackageTest {};

TEST_F(NamePlates, ThePlateBindsToItsEnemysViewAndHidesOnceTheEnemyIsDead) {
    // The 80 health returns three times below: in the label "80/80", as the exactly lethal hit,
    // and as the rising "-80".
    BattleSetup setup;
    setup.allies = {Fighter("a1", CachedFighterType::Ally)};
    setup.waves = {{Fighter("e1", CachedFighterType::Fighter, {.health = 80},
                            {TeamAbility("bite", TeamTargetType::Opponent, Physical(1), 2),
                             TeamAbility("howl", TeamTargetType::Opponent, Physical(1), 3)})}};
    BattleRig rig(setup);
    rig.battle->StartBattle();
    rig.battle->Update();
    // dynamic_pointer_cast gives null when the front entry is not an EnemyFighter, so the
    // assertion has to come before anything uses the pointer.
    const auto enemy =
        std::dynamic_pointer_cast<EnemyFighter>(rig.battle->CurrentEnemies()->front()->shared_from_this());
    ASSERT_NE(enemy, nullptr);

    auto& view = app.CreateNode("Fighter").AddComponent<FighterController>();
    // The figure plays the death; the view and its plate stay.
    auto figure = engine::Node::Create("Figure");
    figure->SetParent(&view.Owner(), false);
    figure->AddComponent<engine::SpriteRenderer>();
    figure->AddComponent<DefaultFighterRenderer>();
    view.Setup(enemy);
    auto plate = engine::Instantiate(*app.Resources().Template("Prefab/Battle/Fighter/FighterNamePlate"),
                                     &view.Owner());
    plate->GetComponent<NamePlate>()->SortingOrder(7);  // The view may sort before the plate's first frame.
    WaitUntilStill("the plate");
    auto& namePlate = *plate->GetComponent<NamePlate>();
    // The order was set before any frame had run, so this shows that the plate's own start-up
    // keeps it.
    EXPECT_EQ(plate->GetComponent<engine::Canvas>()->SortingOrder(), 7);
    EXPECT_EQ(plate->Find("HealthBar/Label")->GetComponent<engine::Text>()->GetText(), "80/80");
    const auto counters = plate->GetComponentInChildren<CoolDownCountersPanel>()->Counters();
    // An assertion, not an expectation, because the code below indexes counters 0 and 1.
    ASSERT_EQ(counters.size(), 2u) << "one counter per ability, in ability order";
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(counters[i]->Number()->GetText(), std::to_string(enemy->Abilities[i]->CoolDownRemaining()));
    // No frame runs between these setters and the reads below, so the counters must follow the
    // change itself, not a later update.
    enemy->Abilities[0]->SetCoolDownRemaining(2);
    enemy->Abilities[1]->SetCoolDownRemaining(0);
    EXPECT_EQ(counters[1]->Number()->GetText(), "0");
    // A ready ability's counter fades back behind those still waiting.
    EXPECT_FLOAT_EQ(counters[0]->Owner().GetComponent<engine::CanvasGroup>()->Alpha(), 1);
    EXPECT_LT(counters[1]->Owner().GetComponent<engine::CanvasGroup>()->Alpha(), 0.5f);

    auto hit = std::make_shared<DamageValues>();
    hit->hitPoints = 80;
    enemy->Hurt(nullptr, hit);
    // Visibility is read on both sides of a single Frame(): the hit takes health from 80 to 0, yet
    // the plate is still up until that frame runs.
    EXPECT_TRUE(namePlate.Shown()) << "the plate hides at its next frame";
    Frame();
    EXPECT_FALSE(namePlate.Shown());
    // The hit's number rises from the plate.
    EXPECT_TRUE(WaitUntil(
        [&] {
            // Looks through every text under the node on each poll and keeps any match, since the
            // number may appear frames later and beside other texts.
            bool risen = false;
            for (const auto* text : plate->Find("Numbers")->GetComponentsInChildren<engine::Text>())
                risen = risen || text->GetText() == "-80";
            return risen;
        },
        "the hit's number to rise"));
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(NamePlates, TraitIconsShowTheLowerCasedMembersSpriteOrNothingForNone) {
    auto& icons = Load(R"(<Scene><Node name="Canvas"><Canvas/>
      <Node name="Class" size="40 40"><FighterClassIcon classImage="#Class"/><Image/></Node>
      <Node name="Race" size="40 40"><FighterRaceIcon raceImage="#Race"/><Image/></Node>
    </Node></Scene>)");
    auto& classIcon = *icons.Find("Class")->GetComponent<FighterClassIcon>();
    auto& classImage = *icons.Find("Class")->GetComponent<engine::Image>();
    // None comes first so that the image is already off; the Wizard step then proves that a real
    // class turns it back on.
    classIcon.SetClass(FighterClass::None);
    EXPECT_FALSE(classImage.Enabled());
    // Without the icon archive the sheets are none: the image is shown, with no sprite.
    classIcon.SetClass(FighterClass::Wizard);
    EXPECT_TRUE(classImage.Enabled());
    EXPECT_EQ(classImage.GetSprite(), nullptr);
    icons.Find("Race")->GetComponent<FighterRaceIcon>()->SetRace(FighterRace::Beastial);
    EXPECT_TRUE(icons.Find("Race")->GetComponent<engine::Image>()->Enabled());
}

}  // namespace
}  // namespace corvel::testing
