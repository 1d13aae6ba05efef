/*
 * Plays pointer presses, moves and releases on a dealt hand of cards and checks which action
 * reaches the player's AI. HudRig supplies the battle, HUD and board; BeginDrag starts a drag,
 * MoveTo advances it and Release ends it, with a frame after each pointer event. The static
 * current button and the AI's pending choice outlive a single drag, so tests that repeat a drag
 * clear the choice in between. The battle moves on when a test calls Update, which lets a pending
 * choice be inspected before it is carried out.
 */
#include <gtest/gtest.h>

#include "HudRig.h"
#include "battle/abilities/Ability.h"
#include "battle/fighters/ChosenAction.h"
#include "battle_view/board/BoardTile.h"
#include "battle_view/hud/DiscardButton.h"
#include "battle_view/hud/HealthBar.h"
#include "battle_view/hud/ShapeIcon.h"
#include "battle_view/hud/ShapeIconDragHandler.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"

namespace corvel::testing {
namespace {

using State = AbilityButtonState;

class AbilityButtonDrag : public HudRig {
protected:
    // Borrowed from the AI and read afresh at each call, since a choice comes and goes between
    // steps. Null means nothing is pending, and a dynamic_cast of null stays null, so an ASSERT_NE
    // after the cast also catches a missing choice.
    const AbstractChosenAction* Chosen() { return rig.battle->Player().AI().GetChosenAction().get(); }
};

TEST_F(AbilityButtonDrag, DealsOneCardPerAbilityInTheHandWithTheAbilitysName) {
    // Three allies bring one ability each: two team slashes and one sweep. Another size stops the
    // test before the loop indexes the cards.
    ASSERT_EQ(group->Buttons().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_NE(Card(i).Ability(), nullptr);
        EXPECT_EQ(Card(i).NameText()->GetText(), Card(i).Ability()->DisplayName());
        EXPECT_FALSE(Card(i).Lock()) << "the battle waits for the player's choice";
    }
    EXPECT_EQ(group->GetAbilityButton(Card(1).Ability()->ID()), &Card(1));
    EXPECT_EQ(group->GetAbilityButton("no-such-ability"), nullptr);
    EXPECT_EQ(ShapeCard().Icon()->CellImages().size(), 3u);
    Snapshot("battle-hud-cards");
}

TEST_F(AbilityButtonDrag, TheHealthBarTemplateShowsAHitAsItLands) {
    auto& bar = *hud->Find("AllyBar")->GetComponent<FighterHealthBar>();
    AbstractFighter& ally = *rig.battle->CurrentAllies().front();
    bar.Setup(&ally);
    WaitUntilStill("the bar");
    auto hit = std::make_shared<DamageValues>();
    // 65 of the ally's 100 health leaves 35, hence the 0.35 fill and the 35/100 label below.
    hit->hitPoints = 65;
    ally.Hurt(nullptr, hit);
    Frames(12);  // Part way through the fall.
    // A bar that jumped straight to its goal fails here; one that had not started to fall fails
    // the next check.
    EXPECT_GT(bar.CurrentFill(), 0.35f);
    EXPECT_LT(bar.CurrentFill(), 1.f);
    Snapshot("battle-hud-health-bar-falling");
    WaitUntil([&] { return !bar.IsAnimating(); }, "the fall to end");
    EXPECT_FLOAT_EQ(bar.CurrentFill(), 0.35f);
    EXPECT_EQ(hud->Find("AllyBar/Label")->GetComponent<engine::Text>()->GetText(), "35/100");
}

TEST_F(AbilityButtonDrag, ArmsOnlyPastTheRiseHeightAndOneStepLate) {
    // Travel counts from the point BeginDrag returns, itself 12 above the press. At 25 the card
    // stays Pressed and at 26 it arms, which pins the limit to within one unit.
    const struct {
        float travel;
        State firstStep, secondStep;
    } cases[] = {{10, State::Pressed, State::Pressed},
                 {25, State::Pressed, State::Pressed},
                 {26, State::Pressed, State::ReadyToUse},
                 {80, State::Pressed, State::ReadyToUse}};
    for (const auto& [travel, firstStep, secondStep] : cases) {
        auto& card = Card(0);
        const glm::vec2 begun = BeginDrag(card);
        EXPECT_EQ(card.State(), State::Pressed);
        MoveTo(begun + glm::vec2(0, travel));
        EXPECT_EQ(card.State(), firstStep) << "travel " << travel;
        // Half a unit sideways gives a new position at the same height, so the change of state
        // comes from the second move and not from more rise.
        MoveTo(begun + glm::vec2(0.5f, travel));
        EXPECT_EQ(card.State(), secondStep) << "travel " << travel;
        // Let go over the cards: an armed card finds no target there and comes home.
        Release(begun);
        EXPECT_EQ(card.State(), State::Unpressed);
        // A button left as the current one would make the next case's press count as a second
        // finger's and be ignored.
        EXPECT_EQ(BaseAbilityButton::CurrentButton(), nullptr);
        rig.battle->Player().AI().CleanupTarget();
        WaitUntilStill("the card to come home");
    }
}

TEST_F(AbilityButtonDrag, ReleaseOverTheBoardOffersTheAbilityAndTheCellUnderTheFinger) {
    auto& card = TeamCard(1);
    auto* ability = card.Ability();
    const glm::vec3 home = card.DragTransform()->Owner().WorldPosition();
    // Cell (2, 1) has its centre at (784, 432). With this offset and DragTo's last sideways step
    // the release falls at (795, 412), still within the 36 units from centre to edge, so the same
    // cell must be chosen.
    DragTo(card, CellPoint(2, 1) + glm::vec2(10, -20));
    const auto* use = dynamic_cast<const ChosenActionUseAbility*>(Chosen());
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->Ability(), ability);
    EXPECT_EQ(use->ChosenSpot(), (Index2{2, 1}));
    // The accepted card stays out of sight until its ability has been carried out, then comes home.
    Frames(30);  // Half a second, in which it must stay out of sight.
    EXPECT_LT(card.DragTransform()->Owner().WorldPosition().y, home.y - 25);
    rig.battle->Update();
    EXPECT_EQ(card.Ability(), nullptr) << "the card lets go of the ability once it has been used";
    WaitUntilStill("the card to come home");
    EXPECT_EQ(card.DragTransform()->Owner().WorldPosition(), home);
}

TEST_F(AbilityButtonDrag, ARefusedUseSlidesTheCardHome) {
    // A choice is already pending, so the battle refuses a second one.
    ASSERT_TRUE(rig.battle->Player().AI().TryToChooseAction(TeamCard(0).Ability(), std::nullopt));
    auto& card = TeamCard(1);
    const glm::vec3 home = card.DragTransform()->Owner().WorldPosition();
    DragTo(card, CellPoint(0, 0));
    EXPECT_EQ(dynamic_cast<const ChosenActionUseAbility*>(Chosen())->Ability(), TeamCard(0).Ability());
    // A refused card keeps its ability, whereas a used one gives it up.
    EXPECT_NE(card.Ability(), nullptr);
    WaitUntilStill("the card to come home");
    EXPECT_EQ(card.DragTransform()->Owner().WorldPosition(), home);
    EXPECT_FALSE(card.IsMoving());
}

TEST_F(AbilityButtonDrag, ReleaseOverTheDiscardButtonDiscardsAndAnEmptyCardDiscardsNothing) {
    auto& card = Card(0);
    // Kept before the drop, because a discard empties the card at once, without waiting for a
    // battle update.
    auto* ability = card.Ability();
    auto* glow = DiscardNode().GetComponent<DiscardButton>()->OverDiscardImage();
    EXPECT_FALSE(glow->Enabled());
    const glm::vec2 begun = BeginDrag(card);
    MoveTo(CentreOf(DiscardNode()));
    // The second move, two units aside, allows for a state that settles one step after the finger,
    // as arming does.
    MoveTo(CentreOf(DiscardNode()) + glm::vec2(2, 0));
    EXPECT_EQ(card.State(), State::ReadyToDiscard);
    EXPECT_TRUE(glow->Enabled()) << "the discard button lights up under a dragged ability";
    Release(CentreOf(DiscardNode()) + glm::vec2(2, 0));
    (void)begun;
    const auto* discard = dynamic_cast<const ChosenActionDiscardAbility*>(Chosen());
    ASSERT_NE(discard, nullptr);
    EXPECT_EQ(discard->Ability(), ability);
    EXPECT_EQ(card.Ability(), nullptr);
    EXPECT_FALSE(glow->Enabled());

    // Dropping the card again, now empty, records nothing and brings it home.
    rig.battle->Player().AI().CleanupTarget();
    WaitUntilStill("the card to come home");
    const glm::vec3 home = card.DragTransform()->Owner().WorldPosition();
    BeginDrag(card);
    MoveTo(CentreOf(DiscardNode()));
    MoveTo(CentreOf(DiscardNode()) + glm::vec2(2, 0));
    Release(CentreOf(DiscardNode()) + glm::vec2(2, 0));
    // This proves something because CleanupTarget above removed the first discard, which would
    // otherwise still be pending.
    EXPECT_EQ(Chosen(), nullptr);
    WaitUntilStill("the card to come home");
    EXPECT_EQ(card.DragTransform()->Owner().WorldPosition(), home);
}

TEST_F(AbilityButtonDrag, ASecondFingerOnAnotherCardIsIgnoredAndDoesNotEndTheFirstDrag) {
    auto& first = TeamCard(0);
    auto& second = TeamCard(1);
    const glm::vec2 begun = BeginDrag(first, 0);
    ASSERT_TRUE(BaseAbilityButton::IsCurrentAbilityButton(&first));
    const glm::vec2 other = BeginDrag(second, 1);
    EXPECT_EQ(second.State(), State::Invalid);
    EXPECT_TRUE(BaseAbilityButton::IsCurrentAbilityButton(&first));
    // Rises of 80 and 90 would arm a card that owned the drag, since 26 is enough.
    MoveTo(other + glm::vec2(0, 80), 1);
    MoveTo(other + glm::vec2(0, 90), 1);
    EXPECT_EQ(second.State(), State::Invalid) << "its moves are ignored";
    Release(CellPoint(1, 1), 1);
    EXPECT_EQ(Chosen(), nullptr);
    EXPECT_TRUE(BaseAbilityButton::IsCurrentAbilityButton(&first)) << "its release leaves the first drag";

    // Pointer 0 carries on from where it stopped, so the other finger must have left this drag's
    // state whole.
    MoveTo(begun + glm::vec2(0, 60), 0);
    MoveTo(CellPoint(1, 1), 0);
    MoveTo(CellPoint(1, 1) + glm::vec2(1, 0), 0);
    Release(CellPoint(1, 1) + glm::vec2(1, 0), 0);
    const auto* use = dynamic_cast<const ChosenActionUseAbility*>(Chosen());
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->Ability(), first.Ability());
}

TEST_F(AbilityButtonDrag, DuringTheEnemysTurnEveryPressIsRefusedAndShowsNoPreview) {
    auto& card = TeamCard(1);
    ASSERT_TRUE(rig.battle->Player().AI().TryToChooseAction(TeamCard(0).Ability(), std::nullopt));
    // Carrying out the choice takes the battle out of the phase in which the player may choose,
    // and that locks the cards.
    rig.battle->Update();
    ASSERT_FALSE(rig.battle->GetPhaseIsActive<WaitToChooseAttackPhase>());
    EXPECT_TRUE(card.Lock());
    const glm::vec2 begun = BeginDrag(card);
    EXPECT_EQ(card.State(), State::Invalid);
    MoveTo(begun + glm::vec2(0, 80));
    EXPECT_FALSE(card.Owner().GetComponent<ShapeIconDragHandler>()->IsDragging());
    Release(CellPoint(0, 0));
    EXPECT_EQ(card.State(), State::Unpressed);
    EXPECT_EQ(Chosen(), nullptr);
}

TEST_F(AbilityButtonDrag, ThePreviewFollowsTheFingerAndGivesWayToTheBoardsPreviewOverACell) {
    auto& card = ShapeCard();
    auto& handler = *card.Owner().GetComponent<ShapeIconDragHandler>();
    const glm::vec2 begun = BeginDrag(card);
    ASSERT_TRUE(handler.IsDragging());
    auto* dragged = handler.DraggedIcon();
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->Owner().Name(), "Dragged Shape Icon");
    EXPECT_EQ(dragged->Size(), glm::vec2(200, 200));
    // What follows the finger is the card's footprint, cell for cell, never the owner's headshot.
    const auto* copy = dragged->Owner().GetComponentInChildren<ShapeIcon>();
    // Inactive nodes are searched too, so the card's own icon is found even while it is hidden.
    const auto* original = card.Owner().GetComponentInChildren<ShapeIcon>(engine::Search::IncludeInactive);
    ASSERT_TRUE(copy && original);
    EXPECT_EQ(copy->Owner().Children().size(), original->Owner().Children().size());
    EXPECT_EQ(dragged->Owner().FindInSubtree("Portrait"), nullptr);
    MoveTo(begun + glm::vec2(0, 60));
    // Armed but far from the board: the big icon is under the finger.
    const glm::vec2 away{60, 680};
    MoveTo(away);
    EXPECT_EQ(card.State(), State::ReadyToUse);
    EXPECT_TRUE(dragged->Owner().ActiveSelf());
    EXPECT_EQ(glm::vec2(dragged->Owner().WorldPosition()), away);
    Snapshot("battle-hud-dragged-shape");
    // Over a cell the board shows the row that the ability would strike instead.
    MoveTo(CellPoint(1, 1));
    // The finger is over (1, 1); tile (2, 1) beside it lights up because the sweep is a row three
    // cells wide.
    EXPECT_EQ(board->GetTile(2, 1)->State(), BoardTileState::HoverAbility);
    EXPECT_FALSE(dragged->Owner().ActiveSelf());
    Release(CellPoint(1, 1));
    EXPECT_FALSE(handler.IsDragging());
    EXPECT_EQ(handler.DraggedIcon(), nullptr);
}

}  // namespace
}  // namespace corvel::testing
