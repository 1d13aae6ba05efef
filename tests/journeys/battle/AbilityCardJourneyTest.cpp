#include "BattleJourney.h"
#include "BattlePlay.h"

#include <algorithm>

#include "battle/abilities/Ability.h"
#include "battle/fighters/ChosenAction.h"
#include "battle/log/BattleLog.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/board/BoardTile.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/hud/AbilityButtonGroup.h"
#include "battle_view/hud/AbilityDescriptionWindow.h"
#include "battle_view/hud/BattleAbilityButton.h"
#include "battle_view/hud/HealthBar.h"
#include "battle_view/hud/NamePlate.h"
#include "battle_view/hud/ShapeIconDragHandler.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/Image.h"

namespace corvel::testing {
namespace {

/// Plays a battle with the player's own hands: cards are dragged onto the board and the discard button
/// with real pointer events, as a player's finger would.
class AbilityCardJourney : public BattleJourney {
protected:
    AbilityButtonGroup& Group(std::string_view name) {
        return *driver->Find(name)->GetComponent<AbilityButtonGroup>();
    }
    /// Waits for the player's next choice, with its cards dealt.
    bool WaitForChoice(const std::shared_ptr<Battle>& battle) {
        return driver->WaitUntil(
            [&] {
                return battle->GetPhaseIsActive<WaitToChooseAttackPhase>() &&
                       !battle->Player().AI().GetChosenAction() &&
                       !Group("AllyAbilities").Buttons().empty() &&
                       Group("AllyAbilities").Buttons().front()->Ability() &&
                       !Group("AllyAbilities").Buttons().front()->IsMoving();
            },
            "the player's choice", GameDriver::BATTLE_WAIT);
    }
    /// The screen point over an enemy's cell.
    glm::vec2 EnemyPoint(BattleSceneController& scene) {
        for (const auto& enemy : *scene.Battle()->CurrentEnemies())
            if (enemy && enemy->IsAlive())
                return driver->ScreenPointOf(scene.Board()->GetTile(enemy->Position)->Owner());
        ADD_FAILURE() << "no living enemy";
        return {};
    }
    glm::vec2 BodyPoint(const BaseAbilityButton& card) {
        return driver->ScreenPointOf(card.DragTransform()->Owner());
    }
};

TEST_F(AbilityCardJourney, CardsAreDraggedOntoTheBoardAndTheDiscardButtonAndATapExplainsThem) {
    auto* scene = EnterBattleAt("fight_1");
    ASSERT_NE(scene, nullptr);
    const auto battle = scene->Battle();
    ASSERT_TRUE(WaitForChoice(battle));
    ASSERT_TRUE(driver->WaitUntil([&] { return WaitsForTheCards(*driver, *battle); }, "every card at rest"));
    EXPECT_TRUE(driver->Snapshot("battle-cards").empty());
    // On the narrowest screen the cards and the discard button still fit beside one another.
    driver->SetScreen({960, 720});
    EXPECT_TRUE(driver->Snapshot("battle-cards").empty());
    driver->SetScreen({1280, 720});

    // Lifted into the sky, the hero's card leaves its place and a large copy of its icon follows the
    // finger; brought back down to the row and let go, it comes home unused.
    auto& hero = *Group("HeroAbilities").Buttons().front();
    const glm::vec2 home = BodyPoint(hero);
    CarryCard(*driver, hero, {640, 640});
    EXPECT_EQ(hero.State(), AbilityButtonState::ReadyToUse);
    const auto* dragged = driver->Find("HUD/Dragged Shape Icon");
    ASSERT_NE(dragged, nullptr);
    EXPECT_TRUE(dragged->ActiveInHierarchy());
    WaitForTheCardToSettle(*driver, hero);
    EXPECT_TRUE(driver->Snapshot("battle-card-lifted").empty());
    driver->Input().MovePointer(0, home + glm::vec2(0, 14));
    driver->Frame();
    driver->Input().MovePointer(0, home + glm::vec2(0, 13));
    driver->Frame();
    EXPECT_EQ(hero.State(), AbilityButtonState::Pressed);
    LetGoOfCard(*driver, home + glm::vec2(0, 13));
    EXPECT_EQ(battle->Player().AI().GetChosenAction(), nullptr);
    WaitForTheCardToSettle(*driver, hero);
    EXPECT_EQ(BodyPoint(hero), home);

    // A tap on a card explains its ability where the card is; a tap anywhere closes the pop-up.
    auto& allies = Group("AllyAbilities");
    auto* first = allies.Buttons().front();
    EXPECT_FALSE(first->Lock()) << "the battle waits for the player's choice";
    driver->ClickAt(BodyPoint(*first));
    auto* window = driver->WaitFor("AbilityDescriptionWindow/Window");
    ASSERT_NE(window, nullptr);
    driver->WaitUntilAtRest("AbilityDescriptionWindow/Window");
    EXPECT_TRUE(driver->Snapshot("battle-ability-description").empty());
    driver->Click("AbilityDescriptionWindow/Catcher");
    EXPECT_TRUE(driver->WaitUntil([&] { return driver->Find("AbilityDescriptionWindow/Window") == nullptr; },
                                  "the pop-up to close"));

    // Dragged up and over an enemy, the card hides and the board shows where the ability strikes.
    ASSERT_TRUE(WaitForChoice(battle));
    auto* card = allies.Buttons().front();
    const auto* ability = card->Ability();
    const glm::vec2 target = EnemyPoint(*scene);
    // Every enemy carries its plate above its head, its bar full before the first blow.
    std::vector<const FighterHealthBar*> bars;
    for (const auto& wave : scene->BattleController()->WaveControllers())
        for (const auto& enemy : wave->Enemies()) {
            if (!enemy->Owner().ActiveInHierarchy()) continue;
            const auto* plate = enemy->Owner().GetComponentInChildren<NamePlate>();
            ASSERT_NE(plate, nullptr) << "every enemy shows its name plate";
            ASSERT_NE(plate->HealthBar(), nullptr);
            EXPECT_GT(plate->Owner().WorldPosition().y, enemy->Owner().WorldPosition().y)
                << "above the figure";
            EXPECT_FLOAT_EQ(plate->HealthBar()->GoalFillAmount(), 1.f);
            bars.push_back(plate->HealthBar());
        }
    ASSERT_FALSE(bars.empty());
    CarryCard(*driver, *card, target);
    EXPECT_EQ(card->State(), AbilityButtonState::ReadyToUse);
    WaitForTheCardToSettle(*driver, *card);
    EXPECT_TRUE(driver->Snapshot("battle-card-aimed").empty());
    const auto logged = battle->BattleLogger().Logs().size();
    LetGoOfCard(*driver, target);
    EXPECT_TRUE(driver->WaitUntil(
        [&] {
            const auto& logs = battle->BattleLogger().Logs();
            for (std::size_t i = logged; i < logs.size(); ++i)
                if (const auto* used = dynamic_cast<const BattleLogAbility*>(logs[i].get()); used)
                    return true;
            return false;
        },
        "the ability to be used"));
    EXPECT_NE(ability, nullptr);
    EXPECT_TRUE(driver->WaitUntil(
        [&] {
            return std::ranges::any_of(bars,
                                       [](const FighterHealthBar* bar) { return bar->CurrentFill() < 1.f; });
        },
        "the struck enemy's bar to fall"));
    EXPECT_TRUE(driver->Snapshot("battle-after-the-hit").empty());

    // At the next choice, a card dropped on the discard button is thrown away for a new one.
    ASSERT_TRUE(WaitForChoice(battle));
    auto* thrown = allies.Buttons().back();
    const auto* discarded = thrown->Ability();
    ASSERT_NE(discarded, nullptr);
    const glm::vec2 bin = driver->ScreenPointOf(*driver->Find("HUD/Discard"));
    CarryCard(*driver, *thrown, bin);
    EXPECT_EQ(thrown->State(), AbilityButtonState::ReadyToDiscard);
    EXPECT_TRUE(driver->Find("HUD/Discard/DiscardGlow")->GetComponent<engine::Image>()->Enabled());
    WaitForTheCardToSettle(*driver, *thrown);
    EXPECT_TRUE(driver->Snapshot("battle-card-over-discard").empty());
    LetGoOfCard(*driver, bin);
    EXPECT_TRUE(driver->WaitUntil(
        [&] {
            for (const auto& log : battle->BattleLogger().Logs())
                if (dynamic_cast<const BattleLogAbilityDiscarded*>(log.get())) return true;
            return false;
        },
        "the discard"));
}

}  // namespace
}  // namespace corvel::testing
