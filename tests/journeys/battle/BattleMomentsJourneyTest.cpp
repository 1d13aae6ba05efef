#include "BattleJourney.h"
#include "BattlePlay.h"

#include <unistd.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "battle/abilities/Ability.h"
#include "battle/effects/EffectMove.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/board/BoardTile.h"
#include "battle_view/effects/AbilityEffectFlow.h"
#include "battle_view/effects/ShapeEffect.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/fighters/FighterRenderer.h"
#include "battle_view/fighters/FloatingMessageController.h"
#include "battle_view/hud/AbilityButtonGroup.h"
#include "battle_view/hud/BattleAbilityButton.h"
#include "battle_view/hud/FighterStatePanels.h"
#include "battle_view/hud/HealthBar.h"
#include "battle_view/hud/NamePlate.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "support/GameLaunch.h"
#include "support/StandInServer.h"
#include "ui/audio/AudioPlayers.h"

namespace corvel::testing {
namespace {

/// What one moment is judged against: the figure it happens to, the thing that moves and where it
/// started, and the turn that it must hold.
struct Seen {
    engine::Ref<FighterController> view;
    engine::Ref<engine::Node> node;
    glm::vec3 from{0}, to{0};
    float before = 0, after = 0;
    const void* turn = nullptr;
};

/// A moment of the battle on screen: how to tell that it has begun, how far its middle is, and what a
/// player must see there.
struct Moment {
    const char* name;
    int framesToMiddle;
    /// Whether the fighter's turn is still the one in which the moment began at its middle.
    bool holdsTheTurn;
    std::function<bool(BattleSceneController&, Seen&)> begins;
    std::function<void(BattleSceneController&, const Seen&)> judge;
    Seen seen{};
    int framesLeft = -1;
    bool judged = false;
};

std::vector<FighterController*> ShownEnemies(const BattleSceneController& scene) {
    std::vector<FighterController*> views;
    for (const auto& wave : scene.BattleController()->WaveControllers())
        if (wave && wave->Owner().ActiveInHierarchy())
            for (const auto& view : wave->Enemies())
                if (view && view->Owner().ActiveInHierarchy() && view->Model()) views.push_back(view.Get());
    return views;
}

engine::AnimationPlayer* Animator(FighterController& view) {
    return view.Renderer().GetComponent<engine::AnimationPlayer>();
}

/// Begins when a figure's animation state turns to the one named; remembers where its body stood.
std::function<bool(BattleSceneController&, Seen&)> StateBegins(std::string state) {
    auto last = std::make_shared<std::map<const FighterController*, std::string>>();
    return [state, last](BattleSceneController& scene, Seen& seen) {
        for (auto* view : ShownEnemies(scene)) {
            auto* animator = Animator(*view);
            if (!animator) continue;
            const std::string now = animator->CurrentState();
            const bool turned = now == state && (*last)[view] != state;
            (*last)[view] = now;
            if (!turned) continue;
            seen.view = engine::Ref<FighterController>(view);
            seen.node = engine::Ref<engine::Node>(&view->Renderer().RendererTransform());
            seen.from = seen.node->LocalPosition();
            return true;
        }
        return false;
    };
}

FighterController& Struck(const Seen& seen) {
    EXPECT_TRUE(seen.view) << "the figure is still on the board";
    return *seen.view;
}

std::vector<Moment> Moments() {
    std::vector<Moment> moments;
    // An attack state leans back and then lunges toward the party, on the left; its peak is at 0.3 s.
    moments.push_back(
        {"battle-mid-lunge", 15, true, StateBegins("attack"), [](BattleSceneController&, const Seen& seen) {
             const float x = seen.node->LocalPosition().x - seen.from.x;
             EXPECT_LT(x, -0.05f) << "the figure has left its place toward the party";
             EXPECT_GT(x, -0.33f) << "and has not yet reached the end of its lunge";
         }});
    // A hurt figure is thrown back, away from the party, and tilts.
    moments.push_back(
        {"battle-mid-flinch", 4, true, StateBegins("hurt"), [](BattleSceneController&, const Seen& seen) {
             const float x = seen.node->LocalPosition().x - seen.from.x;
             EXPECT_GT(x, 0.02f) << "the figure recoils from the blow";
             EXPECT_LT(x, 0.121f);
         }});
    // A dying figure sags into the ground while its plate is already gone; it vanishes after half a
    // second.
    moments.push_back(
        {"battle-mid-death", 16, true, StateBegins("death"), [](BattleSceneController&, const Seen& seen) {
             const float sag = seen.node->LocalScale().y;
             EXPECT_LT(sag, 0.8f) << "the body sinks";
             EXPECT_GT(sag, 0.1f) << "but is not yet flat";
             EXPECT_TRUE(seen.node->ActiveInHierarchy()) << "the figure is still drawn";
             const auto* plate =
                 Struck(seen).Owner().GetComponentInChildren<NamePlate>(engine::Search::IncludeInactive);
             ASSERT_NE(plate, nullptr);
             EXPECT_FALSE(plate->Shown()) << "the dead enemy's plate is hidden";
         }});
    // A number rises from the plate for two seconds, fading over its last part.
    moments.push_back({"battle-mid-number", 90, false,
                       [](BattleSceneController& scene, Seen& seen) {
                           for (auto* view : ShownEnemies(scene)) {
                               auto* numbers =
                                   view->Owner().GetComponentInChildren<FloatingMessageController>();
                               if (!numbers) continue;
                               for (const auto& child : numbers->Owner().Children()) {
                                   // The template itself is hidden.
                                   if (!child->ActiveSelf() || !child->GetComponent<engine::Text>()) continue;
                                   seen.view = engine::Ref<FighterController>(view);
                                   seen.node = engine::Ref<engine::Node>(child.get());
                                   seen.from = child->WorldPosition();
                                   return true;
                               }
                           }
                           return false;
                       },
                       [](BattleSceneController&, const Seen& seen) {
                           ASSERT_TRUE(seen.node) << "the number lives two seconds";
                           const auto& label = *seen.node->GetComponent<engine::Text>();
                           EXPECT_TRUE(label.GetText().starts_with("-")) << label.GetText();
                           EXPECT_GT(seen.node->WorldPosition().y, seen.from.y + 0.05f) << "it has risen";
                           EXPECT_LT(label.GetColor().a, 0.95f) << "and is fading";
                           EXPECT_GT(label.GetColor().a, 0.05f) << "but can still be read";
                       }});
    // A struck enemy's bar slides from its old fill to its new one in half a second.
    moments.push_back({"battle-mid-bar", 12, true,
                       [](BattleSceneController& scene, Seen& seen) {
                           for (auto* view : ShownEnemies(scene)) {
                               const auto* plate = view->Owner().GetComponentInChildren<NamePlate>();
                               const auto* bar = plate ? plate->HealthBar() : nullptr;
                               if (!bar || !bar->IsAnimating() || bar->GoalFillAmount() >= bar->CurrentFill())
                                   continue;
                               seen.view = engine::Ref<FighterController>(view);
                               seen.before = bar->CurrentFill();
                               seen.after = bar->GoalFillAmount();
                               return true;
                           }
                           return false;
                       },
                       [](BattleSceneController&, const Seen& seen) {
                           const auto* bar =
                               Struck(seen).Owner().GetComponentInChildren<NamePlate>()->HealthBar();
                           EXPECT_LT(bar->CurrentFill(), seen.before - 0.01f) << "the fill has begun to fall";
                           EXPECT_GT(bar->CurrentFill(), seen.after + 0.01f)
                               << "but not yet to its new level";
                       }});
    // A pushed enemy slides to its new cell in half a second, on a curve that overshoots and settles. It
    // begins while the figure is still near its old cell, most of a cell from the one its enemy now stands
    // in. A refused move only bumps halfway toward a cell and back while the enemy keeps its own, so
    // however far the bump has gone, it is no push.
    moments.push_back({"battle-mid-push", 10, true,
                       [](BattleSceneController& scene, Seen& seen) {
                           const auto* board = scene.Board();
                           const auto *corner = board->GetTile(0, 0), *next = board->GetTile(1, 0);
                           if (!corner || !next) return false;
                           const float cell =
                               glm::distance(corner->Owner().WorldPosition(), next->Owner().WorldPosition());
                           for (auto* view : ShownEnemies(scene)) {
                               auto& movement = view->Movement();
                               const auto* tile = board->GetTile(view->Model()->Position);
                               if (!movement.IsWalking() || !tile) continue;
                               const glm::vec3 from = movement.Owner().WorldPosition();
                               const glm::vec3 to = tile->Owner().WorldPosition();
                               if (glm::distance(from, to) < 0.75f * cell) continue;
                               seen.view = engine::Ref<FighterController>(view);
                               seen.node = engine::Ref<engine::Node>(&movement.Owner());
                               seen.from = from;
                               seen.to = to;
                               return true;
                           }
                           return false;
                       },
                       [](BattleSceneController&, const Seen& seen) {
                           ASSERT_TRUE(seen.node) << "the pushed figure is still on the board";
                           const glm::vec3 way = seen.to - seen.from;
                           const float done =
                               glm::dot(seen.node->WorldPosition() - seen.from, way) / glm::dot(way, way);
                           EXPECT_GT(done, 0.15f) << "the figure has left its old cell";
                           EXPECT_LT(done, 0.9f) << "but has not yet reached its new one";
                       }});
    // A buff that an enemy gains shows its icon on the enemy's plate.
    moments.push_back({"battle-buff-icon", 10, false,
                       [](BattleSceneController& scene, Seen& seen) {
                           for (auto* view : ShownEnemies(scene)) {
                               auto* panel = view->Owner().GetComponentInChildren<BuffIconsPanel>();
                               if (!panel || panel->Icons().empty()) continue;
                               seen.view = engine::Ref<FighterController>(view);
                               return true;
                           }
                           return false;
                       },
                       [](BattleSceneController&, const Seen& seen) {
                           auto* panel = Struck(seen).Owner().GetComponentInChildren<BuffIconsPanel>();
                           ASSERT_NE(panel, nullptr) << "the plate is shown";
                           ASSERT_FALSE(panel->Icons().empty());
                           const auto* icon = panel->Icons().front();
                           EXPECT_TRUE(icon->Owner().ActiveInHierarchy());
                           const auto* image = icon->Owner().GetComponentInChildren<engine::Image>();
                           ASSERT_NE(image, nullptr);
                           EXPECT_NE(image->GetSprite(), nullptr) << "the icon shows its buff's picture";
                       }});
    // An ally's ability plays its effect on the board, with its sound, while the turn waits for it.
    moments.push_back(
        {"battle-mid-effect", 30, true,
         [](BattleSceneController& scene, Seen& seen) {
             for (auto* flow : engine::Application::Current()
                                   .FindObjectsOfType<AbilityEffectFlow::AbilityEffectFlowBehaviour>()) {
                 const auto& spawned = flow->SpawnedObjects();
                 if (!spawned || spawned->empty() || !spawned->front()) continue;
                 seen.node = spawned->front();
                 seen.from = flow->Positions().front();
                 return true;
             }
             return false;
         },
         [](BattleSceneController&, const Seen& seen) {
             ASSERT_TRUE(seen.node) << "an effect lasts two seconds";
             EXPECT_EQ(seen.node->WorldPosition(), seen.from);
             bool sounded = false;
             for (const auto* source :
                  engine::Application::Current().FindObjectsOfType<engine::AudioSource>())
                 sounded = sounded || (source->Owner().Name().ends_with("AbilitySound") && source->Clip());
             EXPECT_TRUE(sounded) << "the effect's sound was asked for";
         }});
    return moments;
}

/// The cell of a living enemy of the wave that the ability would push now: one of its moves finds the
/// enemy's way on free. None when it moves no one, or no one can be moved.
std::optional<Index2> CellOfAPushableEnemy(Battle& battle, const Ability& ability) {
    for (const auto& component : ability.Components()) {
        const auto* effects = dynamic_cast<const TargetedEffects*>(component.get());
        for (const auto& effect : effects ? effects->effects : std::vector<std::shared_ptr<Effect>>{}) {
            auto* move = dynamic_cast<EffectMove*>(effect.get());
            if (!move) continue;
            for (const auto& enemy : *battle.CurrentEnemies()) {
                if (!enemy || !enemy->IsAlive()) continue;
                const Index2 offset =
                    move->EvaluateOffsetForFighter(enemy->Position, move->EvaluatePivot(), *enemy);
                if (offset != Index2::ZERO && FighterMovementPath(enemy.get(), offset).CanMove())
                    return enemy->Position;
            }
        }
    }
    return std::nullopt;
}

bool Pushes(const Ability& ability) {
    return std::ranges::any_of(ability.Components(), [](const auto& component) {
        const auto* effects = dynamic_cast<const TargetedEffects*>(component.get());
        return effects && std::ranges::any_of(effects->effects, [](const auto& effect) {
                   return dynamic_cast<const EffectMove*>(effect.get()) != nullptr;
               });
    });
}

/// The sample world, but with Ilvaine come in at the rank at which she shoves, so that the party has a
/// card that pushes enemies across the board.
class ShovingWorld {
protected:
    ShovingWorld() {
        std::filesystem::remove_all(folder);
        std::filesystem::copy(SampleWorldWithoutDailyRewards(), folder,
                              std::filesystem::copy_options::recursive);
        const auto allies = folder / "codex" / "Allies.json";
        std::stringstream text;
        text << std::ifstream(allies).rdbuf();
        auto book = boost::json::parse(text.str());
        book.at("ilvaine").as_object()["startingShardRank"] = 3;
        std::ofstream(allies, std::ios::trunc) << boost::json::serialize(book);
    }
    ~ShovingWorld() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvel-shoving-world-" + std::to_string(getpid()));
};

class BattleMomentsJourney : private ShovingWorld, public BattleJourney {
protected:
    BattleMomentsJourney() : BattleJourney(ShovingWorld::folder) {}

    /// Drags a card that would strike up and over its enemy and holds it there, as a player weighing the
    /// blow. A card that only works on its user, such as a buff, strikes no cells even over an enemy: which
    /// cards are dealt first is the luck of the draw.
    void HoldCardOverAnEnemy(BattleSceneController& scene) {
        ASSERT_TRUE(driver->WaitUntil([&] { return WaitsForTheCards(*driver, *scene.Battle()); },
                                      "the player's choice", GameDriver::BATTLE_WAIT));
        const auto play = ChooseCardPlay(
            *driver, *scene.Battle(), [](const Ability& ability) { return ability.GetShape() != nullptr; });
        ASSERT_TRUE(play && play->cell) << "a card that strikes an enemy";
        dragPoint = DropPoint(*driver, scene, play->cell);
        CarryCard(*driver, *play->card, dragPoint);
        WaitForTheCardToSettle(*driver, *play->card);
    }

    /// Until a push has been seen, a card that pushes is played on an enemy with room behind it, and is
    /// kept in the hand while no enemy has; any other choice is the usual one.
    void PlayTheChoice(BattleSceneController& scene, bool pushWanted) {
        auto& battle = *scene.Battle();
        if (!pushWanted) return PlayTheChoiceByDrag(*driver, scene);
        auto& ai = battle.Player().AI();
        for (auto* card : CardsOnScreen(*driver)) {
            if (!card->Ability() || card->Lock()) continue;
            const auto cell = CellOfAPushableEnemy(battle, *card->Ability());
            if (!cell || !ai.TryToChooseAction(card->Ability(), *cell)) continue;
            ai.CleanupTarget();
            return PlayByDrag(*driver, scene, CardPlay{card, cell});
        }
        PlayByDrag(*driver, scene,
                   ChooseCardPlay(*driver, battle, [](const Ability& ability) { return !Pushes(ability); }));
    }

    glm::vec2 dragPoint{0};
};

TEST_F(BattleMomentsJourney, EveryMomentOfABattleReadsAtItsMiddleAndHoldsTheTurnWhileItPlays) {
    auto moments = Moments();
    const auto& pushMoment = *std::ranges::find_if(
        moments, [](const Moment& m) { return std::string_view(m.name) == "battle-mid-push"; });
    auto* scene = EnterBattleAt("fight_1");
    ASSERT_NE(scene, nullptr);

    // The area under the pointer while a card is held over an enemy: its tiles and the shape's outline.
    HoldCardOverAnEnemy(*scene);
    int inArea = 0;
    for (int x = -1; x <= scene->Battle()->Board().Width(); ++x)
        for (int y = -1; y <= scene->Battle()->Board().Height(); ++y)
            if (const auto* tile = scene->Board()->GetTile(x, y);
                tile && tile->State() == BoardTileState::HoverAbility)
                ++inArea;
    EXPECT_GT(inArea, 0) << "the struck cells are lit";
    const auto* outline = driver->App().FindObjectOfType<ShapeEffect>();
    ASSERT_NE(outline, nullptr);
    EXPECT_GT(outline->Owner().ChildCount(), 0u) << "the shape's outline is drawn";
    {
        const auto problems = driver->Snapshot("battle-mid-drag");
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    LetGoOfCard(*driver, dragPoint);

    // The party fights on through the den's battles until every moment has been seen at its middle.
    const auto allSeen = [&] { return std::ranges::all_of(moments, &Moment::judged); };
    for (const char* node : {"", "ambush", "boss"}) {
        if (allSeen()) break;
        if (*node) scene = EnterBattleAt(node);
        ASSERT_NE(scene, nullptr) << node;
        const auto battle = scene->Battle();
        // The player's choices are made by drags, between the moments: none is counting to its middle then.
        // The whole battle, choices and all, is bounded by one deadline.
        const auto battleEnds = std::chrono::steady_clock::now() + GameDriver::BATTLE_WAIT;
        bool choosing = true;
        while (choosing) {
            const std::chrono::duration<double> left = battleEnds - std::chrono::steady_clock::now();
            if (left.count() <= 0) {
                ADD_FAILURE() << "the battle at \"" << (*node ? node : "fight_1")
                              << "\" still asked for choices after " << GameDriver::BATTLE_WAIT.count()
                              << " s; " << driver->DescribeScreen();
                break;
            }
            choosing = false;
            driver->WaitUntil(
                [&] {
                    if (!InBattleScene() || driver->Find("BattleVictory/Frame/Continue")) return true;
                    for (auto& moment : moments) {
                        if (moment.judged) continue;
                        if (moment.framesLeft < 0) {
                            if (!moment.begins(*scene, moment.seen)) continue;
                            moment.seen.turn = battle->CurrentFighterTurn();
                            moment.framesLeft = moment.framesToMiddle;
                        }
                        if (moment.framesLeft-- > 0) continue;
                        SCOPED_TRACE(moment.name);
                        moment.judge(*scene, moment.seen);
                        if (moment.holdsTheTurn)
                            EXPECT_EQ(battle->CurrentFighterTurn(), moment.seen.turn)
                                << "the turn waits while the moment plays";
                        const auto problems = driver->Snapshot(moment.name);
                        EXPECT_TRUE(problems.empty()) << problems.front();
                        moment.judged = true;
                    }
                    if (allSeen()) return true;
                    const bool counting = std::ranges::any_of(
                        moments, [](const Moment& m) { return !m.judged && m.framesLeft >= 0; });
                    choosing = !counting && WaitsForTheCards(*driver, *battle);
                    return choosing;
                },
                "the battle to end", left);
            if (choosing) PlayTheChoice(*scene, !pushMoment.judged);
        }
        if (allSeen()) break;
        if (driver->Find("BattleVictory/Frame/Continue")) driver->Click("BattleVictory/Frame/Continue");
        driver->WaitUntil([&] { return !InBattleScene() && !LoadingScreen::IsShowing(); }, "the instance",
                          GameDriver::LONG_WAIT);
    }
    for (const auto& moment : moments) EXPECT_TRUE(moment.judged) << moment.name << " was never seen";
}

}  // namespace
}  // namespace corvel::testing
