/*
 * Builds a temporary copy of the sample world in which one battle holds each distinct enemy
 * template, then plays that battle by dragging cards onto the enemies' drawn figures. RosterWorld
 * writes the data before the fixture's base starts, and the fixture's destructor deletes it. Each
 * turn waits for the cards and for the name plates to stop moving, checks layout when a new wave
 * is up, and then fells the first living enemy. Figures are looked up afresh each turn, while the
 * set of struck template ids carries over and also tells when a wave is new.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BattleJourney.h"
#include "BattlePlay.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/board/BoardTile.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/hud/NamePlate.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Rect.h"
#include "engine/scene/RectTransform.h"
#include "support/GameLaunch.h"
#include "support/JsonFiles.h"
#include "support/StandInServer.h"

namespace corvel::testing {
namespace {

/// The sample world, but the Wolfden's first battle brings every enemy of the sample instances, two a
/// wave on the two cells where the sample battles put them, each felled by one blow.
std::filesystem::path RosterWorld() {
    // The process id keeps test processes running at the same time out of each other's directory;
    // the fixture's destructor rebuilds this same path to delete it.
    const auto world =
        std::filesystem::temp_directory_path() / ("corvel-roster-world-" + std::to_string(getpid()));
    // Leftovers must go first, because the recursive copy below has no overwrite option and fails
    // on a file that already exists.
    std::filesystem::remove_all(world);
    std::filesystem::copy(SampleWorldWithoutDailyRewards(), world, std::filesystem::copy_options::recursive);
    auto battles = ReadJson(world / "battles.json");
    std::vector<std::string> enemies;
    for (const auto& [id, battle] : battles.as_object())
        for (const auto& wave : battle.at("waves").as_array())
            for (const auto& enemy : wave.as_array()) {
                const std::string kind(enemy.at("template").as_string());
                // Keeps one entry per template in order of first appearance, so an enemy met in
                // several battles is placed once.
                if (std::ranges::find(enemies, kind) == enemies.end()) enemies.push_back(kind);
            }
    const auto templates = world / "codex" / "FighterTemplates.json";
    auto fighters = ReadJson(templates);
    // With a base health of 1 one blow is enough, which lets the test count one enemy per turn.
    for (const auto& kind : enemies) fighters.at(kind).as_object()["baseStats"].as_object()["baseHealth"] = 1;
    WriteJson(templates, fighters);
    boost::json::array waves;
    // Takes the templates in pairs, and the inner bound lets an odd last one stand alone: eleven
    // templates give five waves of two and a sixth of one.
    for (std::size_t i = 0; i < enemies.size(); i += 2) {
        boost::json::array wave;
        // The offset j - i is 0 or 1, so a wave's first enemy stands at (4, 1) and its second at
        // (5, 2).
        for (std::size_t j = i; j < std::min(i + 2, enemies.size()); ++j)
            wave.push_back(boost::json::object{{"template", enemies[j]},
                                               {"x", 4 + int(j - i)},
                                               {"y", 1 + int(j - i)},
                                               {"abilities", boost::json::array{"savage_bite"}}});
        waves.push_back(std::move(wave));
    }
    battles.at("wolfden_1").as_object()["waves"] = std::move(waves);
    WriteJson(world / "battles.json", battles);
    return world;
}

class BattleFiguresJourney : public BattleJourney {
protected:
    // RosterWorld runs while the base's argument is evaluated, before any part of this object
    // exists, so it has to stay a free function.
    BattleFiguresJourney() : BattleJourney(RosterWorld()) {}
    ~BattleFiguresJourney() override {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(
            std::filesystem::temp_directory_path() / ("corvel-roster-world-" + std::to_string(getpid())),
            ignored);
    }

    // Built anew on each call from the current screen size, so rectangles taken before a SetScreen
    // must not be compared with later ones.
    static engine::Camera View() {
        const glm::ivec2 screen = engine::FrameRenderer::Of(engine::Application::Current()).ScreenSize();
        return engine::CameraComponent::Main()->View(screen);
    }

    /// The living enemies on the board, each with the view that draws it.
    std::vector<FighterController*> LivingFigures(BattleSceneController& scene) {
        std::vector<FighterController*> figures;
        for (const auto& wave : scene.BattleController()->WaveControllers())
            for (const auto& view : wave->Enemies())
                if (view && view->Model() && view->Model()->IsAlive() && view->Owner().ActiveInHierarchy())
                    figures.push_back(view.Get());
        return figures;
    }

    /// Waits until the plates of the living enemies stand in the same places for a few frames, as they do
    /// once a wave has come in and the last one's fallen have gone.
    void WaitForThePlatesToStandStill(BattleSceneController& scene) {
        std::vector<engine::Rect> last;
        // Counts consecutive frames that match the one before; any change resets it to zero. An
        // empty board also matches itself, so callers must still check for figures.
        int still = 0;
        driver->WaitUntil(
            [&] {
                std::vector<engine::Rect> plates;
                for (const auto* figure : LivingFigures(scene)) plates.push_back(PlateRect(*figure));
                // The comparison also fails when the number of plates differs, so a figure that
                // appears or leaves restarts the count.
                const bool same =
                    std::ranges::equal(plates, last, [](const engine::Rect& a, const engine::Rect& b) {
                        return a.min == b.min && a.max == b.max;
                    });
                still = same ? still + 1 : 0;
                last = std::move(plates);
                return still >= 3;
            },
            "the plates to stand still");
    }

    /// The screen rectangle of an enemy's plate.
    static engine::Rect PlateRect(const FighterController& figure) {
        const auto* plate = figure.Owner().GetComponentInChildren<NamePlate>();
        const auto corners = plate->Owner().Rect()->GetWorldCorners();
        const auto camera = View();
        // Starts inside out, so the first corner replaces both bounds: corners at (100, 50) and
        // (180, 70) yield exactly that min and max.
        engine::Rect rect{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const auto& corner :
             {corners.bottomLeft, corners.topLeft, corners.topRight, corners.bottomRight}) {
            const glm::vec3 point = camera.WorldToScreenPoint(corner);
            rect.min = glm::min(rect.min, glm::vec2(point));
            rect.max = glm::max(rect.max, glm::vec2(point));
        }
        return rect;
    }
};

TEST_F(BattleFiguresJourney, ACardLetGoOnTheFigureOfEachSampleEnemyStrikesThatEnemy) {
    auto* scene = EnterBattleAt("fight_1");
    ASSERT_NE(scene, nullptr);
    const auto battle = scene->Battle();
    std::set<std::string> struck;
    // One enemy is aimed at per turn, so 40 is a generous cap that ends the loop if the battle
    // stalls.
    for (int turn = 0; turn < 40 && InBattleScene(); ++turn) {
        // Leaving the battle scene also ends the wait, and it is tested first so that the cards
        // are not queried by then.
        if (!driver->WaitUntil([&] { return !InBattleScene() || WaitsForTheCards(*driver, *battle); },
                               "the player's turn", GameDriver::BATTLE_WAIT) ||
            !InBattleScene())
            break;
        WaitForThePlatesToStandStill(*scene);
        auto figures = LivingFigures(*scene);
        if (figures.empty()) break;
        // Waves hold two enemies and templates do not repeat, so an even count of struck templates
        // means a fresh wave.
        if (figures.size() == 2 && struck.size() % 2 == 0)
            EXPECT_TRUE(PlateRect(*figures[0]).Intersect(PlateRect(*figures[1])).Empty())
                << "the plates of " << figures[0]->Model()->DisplayName << " and "
                << figures[1]->Model()->DisplayName << " overlap";
        // Ends on 1280 by 720, so the aiming below works at that size. With four struck, the
        // snapshot is "battle-figures-2".
        if (struck.size() % 2 == 0)
            for (const glm::ivec2 screen :
                 {glm::ivec2{960, 720}, glm::ivec2{1600, 720}, glm::ivec2{1280, 720}}) {
                driver->SetScreen(screen);
                const auto problems = driver->Snapshot("battle-figures-" + std::to_string(struck.size() / 2));
                // The message is evaluated only on failure, so front() is not reached on an empty
                // list.
                EXPECT_TRUE(problems.empty()) << problems.front();
            }
        // Every figure on the board takes the aim at its drawn centre: the cell that lights is its own.
        for (auto* figure : figures) {
            const auto drawn = figure->DrawnRect(View());
            ASSERT_TRUE(drawn) << figure->Model()->DisplayName;
            EXPECT_EQ(scene->Board()->ScreenToBoardIndex(drawn->Center()), figure->Model()->Position)
                << "the centre of " << figure->Model()->DisplayName << "'s figure";
        }
        // The card is let go there, and the blow fells the enemy.
        auto* target = figures.front();
        // Held apart from the view because the checks after the blow read the model alone.
        const auto enemy = target->Model();
        const glm::vec2 centre = target->DrawnRect(View())->Center();
        BaseAbilityButton* card = nullptr;
        // Tries each unlocked card's ability on the enemy's cell and clears the trial target on
        // success, leaving the real choice to the drag.
        for (auto* shown : CardsOnScreen(*driver))
            if (shown->Ability() && !shown->Lock() &&
                battle->Player().AI().TryToChooseAction(shown->Ability(), enemy->Position)) {
                battle->Player().AI().CleanupTarget();
                card = shown;
                break;
            }
        ASSERT_NE(card, nullptr) << "no card strikes " << enemy->DisplayName;
        CarryCard(*driver, *card, centre);
        // Read while the card is still held over the cell, since the highlight belongs to the aim.
        const auto* tile = scene->Board()->GetTile(enemy->Position);
        EXPECT_TRUE(tile->State() == BoardTileState::HoverAbility || tile->State() == BoardTileState::Hover)
            << enemy->DisplayName << "'s cell does not light under the card";
        LetGoOfCard(*driver, centre);
        EXPECT_TRUE(driver->WaitUntil([&] { return !enemy->IsAlive(); }, enemy->DisplayName + " to fall",
                                      GameDriver::LONG_WAIT));
        struck.insert(enemy->TemplateID);
    }
    // The set is keyed by template id, so striking the same kind twice would not raise the count.
    EXPECT_EQ(struck.size(), 11u) << "every enemy of the sample instances was struck";
}

}  // namespace
}  // namespace corvel::testing
