// The steps of the guided tutorial that the journeys share: the scripted battle's hands and cards, Anton's
// dialogue in the tutorial town, and the way into and through the tutorial's instance.
#pragma once

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "battle/fighters/EnemyFighter.h"
#include "battle_view/scene/TutorialBattle.h"
#include "client/tracking/TrackingController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Application.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "journeys/battle/BattlePlay.h"
#include "journeys/town/TownSteps.h"
#include "screens/world/npcs/DialogueWindow.h"
#include "screens/world/town/TownButton.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "ui/tutorial/TutorialPointer.h"
#include "ui/tutorial/TutorialText.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel::testing::tutorial {

using Script = TutorialBattleControllerUpdateStrategy;

/// The guided tutorial's moments that analytics has heard of so far, in order.
inline std::vector<std::string> SubSteps() {
    std::vector<std::string> names;
    for (const auto& [event, properties] : AnalyticsClients::Current().events) {
        if (event != "tutorial_step") continue;
        std::optional<std::string> type, name;
        for (const auto& [key, value] : properties) {
            if (const auto* text = std::get_if<std::string>(&value)) {
                if (key == "tutorial_type") type = *text;
                if (key == "step_name") name = *text;
            }
        }
        if (type == "substep" && name) names.push_back(*name);
    }
    return names;
}

/// The present screen at 4:3, 16:9 and a tall 20:9, each pictured a moment after the change of shape; back
/// at 16:9 afterwards.
inline void LookAtEveryWidth(GameDriver& driver, const std::string& name) {
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.PassTime(0.3);
        EXPECT_EQ(driver.Snapshot(name), std::vector<std::string>{}) << name;
    }
    driver.SetScreen({1280, 720});
}

// ---- The scripted battle ----

inline BaseAbilityButton* CardOf(GameDriver& driver, std::string_view id) {
    for (auto* card : CardsOnScreen(driver))
        if (card->Ability() && card->Ability()->ID() == id) return card;
    return nullptr;
}

/// The ids of the cards that take a drag now.
inline std::vector<std::string> LiveCards(GameDriver& driver) {
    std::vector<std::string> live;
    for (auto* card : CardsOnScreen(driver))
        if (card->Ability() && card->IsActiveAndEnabled()) live.push_back(card->Ability()->ID());
    return live;
}

/// The hands shown now.
inline std::vector<TutorialPointer*> Hands(GameDriver& driver) {
    std::vector<TutorialPointer*> hands;
    for (auto* hand : driver.App().FindObjectsOfType<TutorialPointer>())
        if (hand->Gauntlet().ActiveInHierarchy()) hands.push_back(hand);
    return hands;
}

inline TutorialText* PopupSaying(GameDriver& driver, std::string_view text) {
    for (auto* popup : driver.App().FindObjectsOfType<TutorialText>())
        if (popup->Label().GetText() == text) return popup;
    return nullptr;
}

inline glm::vec2 CommanderCell(GameDriver& driver, BattleSceneController& scene) {
    for (const auto& enemy : *scene.Battle()->CurrentEnemies())
        if (enemy->TemplateID == Script::FIGHTER_1) return DropPoint(driver, scene, enemy->Position);
    ADD_FAILURE() << "no dragon commander";
    return {640, 360};
}

/// Waits for the hand of a card: shown, and its card the only one that takes a drag.
inline bool WaitForTheHandOf(GameDriver& driver, std::string_view id) {
    return driver.WaitUntil(
        [&] {
            return !Hands(driver).empty() && LiveCards(driver) == std::vector<std::string>{std::string(id)};
        },
        fmt::format("the hand over {}", id), GameDriver::BATTLE_WAIT);
}

/// Drags the card onto the point, waiting first for the player's turn with every card at rest.
inline void PlayCard(GameDriver& driver, BattleSceneController& scene, std::string_view id, glm::vec2 to) {
    ASSERT_TRUE(driver.WaitUntil([&] { return WaitsForTheCards(driver, *scene.Battle()); },
                                 "the player's turn", GameDriver::BATTLE_WAIT));
    auto* card = CardOf(driver, id);
    ASSERT_NE(card, nullptr) << id;
    const auto logged = scene.Battle()->BattleLogger().Logs().size();
    DragCardOnto(driver, *card, to);
    EXPECT_TRUE(scene.Battle()->Player().AI().GetChosenAction() ||
                scene.Battle()->BattleLogger().Logs().size() > logged)
        << id << " was not played";
}

/// Waits for the red dragon that ends the first battle in place of a victory window, and for the fire of
/// its mouth; false, with the failure, when either does not come.
inline bool WaitForTheRedDragonsBreath(GameDriver& driver) {
    engine::Node* dragon = nullptr;
    if (!driver.WaitUntil(
            [&] {
                for (auto* figure : driver.App().FindObjectsOfType<engine::SkeletonAnimation>())
                    if (figure->Data() && figure->Data()->HasEvent(CompleteTutorialBattlePhase::FIRE_EVENT))
                        dragon = &figure->Owner();
                return dragon != nullptr;
            },
            "the red dragon", GameDriver::BATTLE_WAIT))
        return false;
    EXPECT_EQ(driver.Find("BattleVictory"), nullptr);
    return driver.WaitUntil(
        [&] {
            auto* mouth = driver.Find(dragon->Path() + "/redDragonMouth(Clone)");
            if (!mouth) mouth = driver.Find(dragon->Path() + "/redDragonMouth");
            return mouth && mouth->ActiveInHierarchy();
        },
        "the dragon's breath");
}

// ---- The tutorial town ----

using town::OpenDialogue;
using town::TitleOf;

/// Presses the answer that reads the text, once the dialogue shows it.
inline void Answer(GameDriver& driver, std::string_view text) {
    engine::Node* label = nullptr;
    driver.WaitUntil(
        [&] {
            label = nullptr;
            auto* dialogue = driver.App().FindObjectOfType<DialogueWindow>();
            if (!dialogue) return false;
            for (const auto& button : dialogue->Buttons()) {
                auto* found = button ? button->Owner().FindInSubtree("Label") : nullptr;
                if (found && found->ActiveInHierarchy() && TextOf(found) == text) label = found;
            }
            return label != nullptr;
        },
        std::string("the answer ") + std::string(text));
    if (!label) return;
    // A player's pause after the press before, which the game would take for a double click.
    driver.PassTime(0.5);
    driver.ClickAt(driver.ScreenPointOf(*label));
}

inline void WaitForDialogueToClose(GameDriver& driver) {
    driver.WaitUntil([&] { return driver.App().FindObjectOfType<DialogueWindow>() == nullptr; },
                     "the dialogue to close", GameDriver::LONG_WAIT);
    driver.WaitUntil([] { return LoadingCoverGone(); }, "the loading screen to go", GameDriver::LONG_WAIT);
}

/// Whether the town's button takes a press: a greyed one has its collider off.
inline bool Enabled(const TownButton& button) {
    const auto* collider = button.Owner().GetComponent<engine::BoxCollider2D>();
    return collider && collider->Enabled();
}

/// Anton's button, once the quests that name him are in and he comes out.
inline TownButton* WaitForAnton(GameDriver& driver) {
    TownButton* anton = nullptr;
    driver.WaitUntil(
        [&] {
            for (auto* button : driver.App().FindObjectsOfType<TownButton>())
                if (button->Data() && button->Data()->displayName == "Anton") anton = button;
            return anton != nullptr;
        },
        "Anton", GameDriver::LONG_WAIT);
    return anton;
}

// ---- The tutorial's instance ----

/// Hollowfen, and at once the tutorial instance's window, which has no way out but in.
inline void ArriveAtThePreInstanceWindow(GameDriver& driver) {
    ASSERT_NE(driver.WaitFor("PreInstanceSelect/Frame/Enter", GameDriver::LONG_WAIT), nullptr);
    EXPECT_EQ(CurrentSceneName(), "Territory");
    road::WaitUntilSettled(driver, "the pre-instance window");
    ASSERT_TRUE(
        driver.WaitUntil([&] { return driver.Find("PreInstanceSelect/Frame/CloseButton") == nullptr; },
                         "the close button to go"));
}

/// Presses Continue on each window of a battle's end as it comes, the one on top first, until `done`.
inline void GoOnThroughTheWindowsUntil(GameDriver& driver, const std::function<bool()>& done,
                                       std::string_view what) {
    constexpr const char* WINDOWS[] = {"LevelUp/Frame/Continue", "AllyVictory/Frame/Continue",
                                       "BattleVictory/Frame/Continue"};
    for (int window = 0; window < 10; ++window) {
        const char* shown = nullptr;
        driver.WaitUntil(
            [&] {
                shown = nullptr;
                for (const char* path : WINDOWS)
                    if (!shown && driver.Find(path)) shown = path;
                return shown || done();
            },
            what, GameDriver::LONG_WAIT);
        if (!shown) return;
        road::WaitUntilSettled(driver, shown);
        // A player's pause: the game drops a second press that comes as quickly as a double click's. A
        // window may come over the first meanwhile, as the levels gained do over the run's.
        driver.PassTime(1);
        for (const char* path : WINDOWS)
            if (driver.Find(path)) {
                shown = path;
                break;
            }
        road::WaitUntilSettled(driver, shown);
        driver.Click(shown);
        driver.WaitForGone(shown);
    }
}

/// Fights the node's battle by drags and goes on through the windows of its end.
inline void WinTheBattleOf(GameDriver& driver, const std::string& node, const std::function<bool()>& done) {
    driver.Click("Nodes/Node_" + node);
    auto* scene = WaitForTheBattleScene(driver);
    ASSERT_NE(scene, nullptr) << node;
    ASSERT_TRUE(FightByDrags(driver, *scene)) << node;
    GoOnThroughTheWindowsUntil(driver, done, "the end of the battle at " + node);
}

}  // namespace corvel::testing::tutorial
