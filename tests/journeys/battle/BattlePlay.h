// Playing a battle on screen in the journeys, with the player's own hands: each choice is made by pressing
// on an ability card, lifting it and carrying it onto the board or the discard button, as a finger would.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/TurnPhases.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/board/BoardTile.h"
#include "battle_view/hud/AbilityButtonGroup.h"
#include "battle_view/hud/BaseAbilityButton.h"
#include "battle_view/scene/BattleScene.h"
#include "battle_view/scene/BattleSceneController.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {

inline bool InBattleScene() {
    auto* manager = UIManager::InstanceExists() ? UIManager::Instance() : nullptr;
    return manager && std::dynamic_pointer_cast<BattleScene>(manager->CurrentScene()) != nullptr;
}

/// The cards of the allies' row, then the hero's, as they stand on the HUD.
inline std::vector<BaseAbilityButton*> CardsOnScreen(GameDriver& driver) {
    std::vector<BaseAbilityButton*> cards;
    for (const auto* row : {"AllyAbilities", "HeroAbilities"})
        if (const auto* node = driver.Find(row))
            if (const auto* group = node->GetComponent<AbilityButtonGroup>())
                for (auto* card : group->Buttons()) cards.push_back(card);
    return cards;
}

/// The battle waits for the player, no loading screen is in the way, and every card has been dealt and
/// has come to rest in its row.
inline bool WaitsForTheCards(GameDriver& driver, Battle& battle) {
    if (!LoadingCoverGone() || !battle.GetPhaseIsActive<WaitToChooseAttackPhase>() ||
        battle.Player().AI().GetChosenAction())
        return false;
    const auto cards = CardsOnScreen(driver);
    return !cards.empty() && std::ranges::all_of(cards, [](const BaseAbilityButton* card) {
        return !card->Ability() || (!card->IsMoving() && card->State() == AbilityButtonState::Unpressed);
    });
}

/// What a player would play now: a card and the board cell to drop it on, or no cell for the discard button.
struct CardPlay {
    BaseAbilityButton* card = nullptr;
    std::optional<Index2> cell;
};

/// The first card, allies' row first, that the rules would accept over a living enemy of the wave, of the
/// cards whose ability `wanted` keeps (any, without it); with none, the first card is thrown away for a new
/// one. The rules only judge the choice here: it is undone at once, and made by the drag.
inline std::optional<CardPlay> ChooseCardPlay(GameDriver& driver, Battle& battle,
                                              const std::function<bool(const Ability&)>& wanted = {}) {
    auto& ai = battle.Player().AI();
    const auto cards = CardsOnScreen(driver);
    for (auto* card : cards) {
        if (!card->Ability() || card->Lock() || (wanted && !wanted(*card->Ability()))) continue;
        for (const auto& enemy : *battle.CurrentEnemies())
            if (enemy && enemy->IsAlive() && ai.TryToChooseAction(card->Ability(), enemy->Position)) {
                ai.CleanupTarget();
                return CardPlay{card, enemy->Position};
            }
    }
    for (auto* card : cards)
        if (card->Ability()) return CardPlay{card, std::nullopt};
    return std::nullopt;
}

/// Presses on the card, lifts it past its rise height and carries it in steps to the point, still held.
inline void CarryCard(GameDriver& driver, const BaseAbilityButton& card, glm::vec2 to) {
    const glm::vec2 from = driver.ScreenPointOf(card.DragTransform()->Owner());
    auto& input = driver.Input();
    input.MovePointer(0, from);
    input.PressPointer(0, from);
    driver.Frame();
    for (const float rise : {12.f, 40.f, 70.f}) {
        input.MovePointer(0, from + glm::vec2(0, rise));
        driver.Frame();
    }
    for (int i = 1; i <= 8; ++i) {
        input.MovePointer(0, glm::mix(from + glm::vec2(0, 70), to, float(i) / 8));
        driver.Frame();
    }
    // Arming follows the pointer one step behind: one more small step settles it over the goal.
    input.MovePointer(0, to + glm::vec2(1, 0));
    driver.Frame();
}

/// Waits until the card has stood in the same place on the screen for a few frames: risen under the pointer
/// that holds it, or back in its row.
inline bool WaitForTheCardToSettle(GameDriver& driver, const BaseAbilityButton& card) {
    std::optional<glm::vec2> last;
    int still = 0;
    return driver.WaitUntil(
        [&] {
            const glm::vec2 now = driver.ScreenPointOf(card.DragTransform()->Owner());
            still = last && *last == now ? still + 1 : 0;
            last = now;
            return still >= GameDriver::FRAMES_SETTLED;
        },
        "the card to settle");
}

inline void LetGoOfCard(GameDriver& driver, glm::vec2 at) {
    driver.Input().ReleasePointer(0, at + glm::vec2(1, 0));
    driver.Frame();
}

/// Drags the card from its row onto the screen point and lets go there.
inline void DragCardOnto(GameDriver& driver, const BaseAbilityButton& card, glm::vec2 to) {
    CarryCard(driver, card, to);
    LetGoOfCard(driver, to);
}

/// The screen point of a board cell, or of the HUD's discard button for none.
inline glm::vec2 DropPoint(GameDriver& driver, BattleSceneController& scene, std::optional<Index2> cell) {
    if (!cell) return driver.ScreenPointOf(*driver.Find("HUD/Discard"));
    return driver.ScreenPointOf(scene.Board()->GetTile(cell)->Owner());
}

/// Makes the play by a drag, and fails the test when the battle does not take it.
inline void PlayByDrag(GameDriver& driver, BattleSceneController& scene,
                       const std::optional<CardPlay>& play) {
    auto& battle = *scene.Battle();
    ASSERT_TRUE(play) << "no card to play";
    const auto logged = battle.BattleLogger().Logs().size();
    const std::string name = play->card->Ability()->DisplayName();
    const glm::vec2 to = DropPoint(driver, scene, play->cell);
    CarryCard(driver, *play->card, to);
    const auto armed = play->card->State();
    LetGoOfCard(driver, to);
    const auto cellText = [](std::optional<Index2> cell) {
        return cell ? fmt::format("({}, {})", cell->x, cell->y) : std::string("no cell");
    };
    EXPECT_TRUE(battle.Player().AI().GetChosenAction() || battle.BattleLogger().Logs().size() > logged)
        << "the drop of " << name << " onto "
        << (play->cell ? "the board at " + cellText(play->cell) : std::string("the discard button"))
        << " was not taken: the card was " << engine::EnumName(armed) << " over "
        << cellText(scene.Board()->ScreenToBoardIndex(to));
}

/// Makes the player's present choice by a drag, and fails the test when the battle does not take it.
inline void PlayTheChoiceByDrag(GameDriver& driver, BattleSceneController& scene) {
    PlayByDrag(driver, scene, ChooseCardPlay(driver, *scene.Battle()));
}

/// Waits for the battle scene that a battle node opens, with its loading screen gone.
inline BattleSceneController* WaitForTheBattleScene(GameDriver& driver) {
    BattleSceneController* scene = nullptr;
    driver.WaitUntil(
        [&] {
            scene = driver.App().FindObjectOfType<BattleSceneController>();
            return InBattleScene() && scene && scene->Battle() && !LoadingScreen::IsShowing();
        },
        "the battle scene", GameDriver::LONG_WAIT);
    return scene;
}

/// The game's seconds that a frame lasts while a fight waits for the player's turn: the enemies' turns and
/// the dealing of the cards play out as on a slow device, since what is looked at is whose turn it is and
/// how the battle ends, not how each blow is drawn (the battle's own journeys look at that frame by frame).
/// The drags go frame by frame, as a finger moves.
inline constexpr double TURN_WAIT_FRAME_SECONDS = 0.25;

/// Fights the battle of the scene by drags, turn after turn, until the scene is left or a window about its
/// end is up. `eachFrame` sees every frame between the drags; it may return true to stop the fight early.
inline bool FightByDrags(GameDriver& driver, BattleSceneController& scene,
                         const std::function<bool()>& eachFrame = {}) {
    const auto battle = scene.Battle();
    const auto over = [&] {
        return !InBattleScene() || driver.Find("BattleVictory/Frame/Continue") || (eachFrame && eachFrame());
    };
    for (int turn = 0; turn < 200; ++turn) {
        bool ended = false;
        if (!driver.WaitUntil(
                [&] {
                    ended = over();
                    return ended || WaitsForTheCards(driver, *battle);
                },
                "the player's turn or the end of the battle", GameDriver::BATTLE_WAIT,
                TURN_WAIT_FRAME_SECONDS))
            return false;
        if (ended) return true;
        PlayTheChoiceByDrag(driver, scene);
        if (::testing::Test::HasFailure()) return false;
    }
    ADD_FAILURE() << "the battle did not end in 200 turns";
    return false;
}

}  // namespace corvel::testing
