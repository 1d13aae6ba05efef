#include "BattleJourney.h"
#include "BattlePlay.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle_view/allies/BattleSidePanelAnimator.h"
#include "battle_view/hud/NamePlate.h"
#include "battle_view/windows/BattleWindows.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/text/Text.h"

namespace corvel::testing {
namespace {

/// The three shapes of screen that the battle is drawn for: 4:3, 16:9 and 20:9.
constexpr glm::ivec2 SCREENS[] = {{960, 720}, {1280, 720}, {1600, 720}};

std::string SizeName(glm::ivec2 screen) {
    return std::to_string(screen.x) + "x" + std::to_string(screen.y);
}

class BattleHudJourney : public BattleJourney {
protected:
    BattleSidePanelAnimator& Log() {
        return *driver->Find("HUD/LogPanel")->GetComponent<BattleSidePanelAnimator>();
    }

    void SnapshotAtEachSize(const std::string& name) {
        for (const auto screen : SCREENS) {
            driver->SetScreen(screen);
            const auto problems = driver->Snapshot(name + "-" + SizeName(screen));
            EXPECT_TRUE(problems.empty()) << problems.front();
        }
        driver->SetScreen({1280, 720});
    }

    /// Plays turns by drags until the log holds more lines than it shows.
    void FillTheLog(BattleSceneController& scene, const engine::RectTransform& viewport,
                    const engine::RectTransform& lines) {
        for (int turn = 0; turn < 12 && lines.Size().y <= viewport.Size().y; ++turn) {
            ASSERT_TRUE(driver->WaitUntil([&] { return WaitsForTheCards(*driver, *scene.Battle()); },
                                          "the player's turn", GameDriver::BATTLE_WAIT));
            PlayTheChoiceByDrag(*driver, scene);
            driver->WaitUntil([&] { return !WaitsForTheCards(*driver, *scene.Battle()); },
                              "the play to be taken");
        }
        // The turn's lines are in once the next turn's cards have been dealt and come to rest.
        ASSERT_TRUE(driver->WaitUntil([&] { return WaitsForTheCards(*driver, *scene.Battle()); },
                                      "the player's turn", GameDriver::BATTLE_WAIT));
        ASSERT_GT(lines.Size().y, viewport.Size().y) << "the log never outgrew its view";
    }
};

TEST_F(BattleHudJourney, TheLogNamesFightersInThePalettesShadesScrollsByALineAndShowsItsLastLineWhole) {
    auto* scene = EnterBattleAt("fight_1");
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(driver->WaitUntil([&] { return WaitsForTheCards(*driver, *scene->Battle()); },
                                  "the first turn", GameDriver::LONG_WAIT));
    auto* viewport = driver->Find("LogPanel/Mover/Events/Viewport")->Rect();
    auto* lines = driver->Find("LogLines")->Rect();
    FillTheLog(*scene, *viewport, *lines);

    driver->Click("HUD/LogToggle");
    driver->WaitUntilAtRest("LogPanel/Mover");
    // The names of the two sides and of the allies come in the theme's health, harm and gold.
    auto& resources = driver->App().Resources();
    std::vector<engine::Color> palette;
    for (const auto* name : {"health", "harm", "gold"}) palette.push_back(*resources.NamedColor(name));
    int coloured = 0;
    for (auto* label : lines->Owner().GetComponentsInChildren<engine::Text>())
        for (const auto& run : label->Parsed().runs) {
            if (!run.color) continue;
            ++coloured;
            EXPECT_TRUE(std::ranges::find(palette, *run.color) != palette.end())
                << "\"" << run.text << "\" is drawn in a colour outside the palette";
        }
    EXPECT_GT(coloured, 0);

    // The newest line stands whole at the bottom of the view as the log opens.
    const auto bottomOf = [](const engine::RectTransform& rect) { return rect.GetWorldCorners().Min().y; };
    const auto* last = lines->Owner().Children().back().get();
    EXPECT_GE(bottomOf(*last->Rect()), bottomOf(*viewport) - 0.5f) << "the last line is cut off";
    SnapshotAtEachSize("battle-log-full");

    // A notch of the wheel moves the list by one line, up and then down again.
    const float before = lines->AnchoredPosition().y;
    driver->Scroll("LogPanel/Mover/Events", 1);
    driver->WaitUntilAtRest("LogLines");
    const float line = 28 + 4;  // A line of the log and the spacing under it.
    EXPECT_NEAR(before - lines->AnchoredPosition().y, line, 0.5f) << "a notch up";
    driver->Scroll("LogPanel/Mover/Events", -1);
    driver->WaitUntilAtRest("LogLines");
    EXPECT_NEAR(lines->AnchoredPosition().y, before, 0.5f) << "a notch down";
}

/// Whether the point lies in the convex four-sided shape whose corners are given in order round it.
bool InQuad(glm::vec2 point, const std::array<glm::vec2, 4>& quad) {
    bool left = false, right = false;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        const glm::vec2 edge = quad[(i + 1) % quad.size()] - quad[i], to = point - quad[i];
        const float side = edge.x * to.y - edge.y * to.x;
        left = left || side > 0;
        right = right || side < 0;
    }
    return !(left && right);
}

TEST_F(BattleHudJourney, AtEveryShapeTheBackdropFillsTheScreenAndThePlatesAreNoSmallerThanAtSixteenByNine) {
    auto* scene = EnterBattleAt("fight_1");
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(driver->WaitUntil([&] { return WaitsForTheCards(*driver, *scene->Battle()); },
                                  "the first turn", GameDriver::LONG_WAIT));
    const auto plates = driver->App().FindObjectsOfType<NamePlate>();
    ASSERT_FALSE(plates.empty());
    // Each plate's height on the screen, in units of the 720 high canvas.
    const auto plateHeights = [&](glm::ivec2 screen) {
        const auto camera = engine::CameraComponent::Main()->View(screen);
        std::vector<float> heights;
        for (const auto* plate : plates) {
            const auto corners = plate->Owner().Rect()->GetWorldCorners();
            float low = 1e9f, high = -1e9f;
            for (const auto& corner :
                 {corners.bottomLeft, corners.topLeft, corners.topRight, corners.bottomRight}) {
                low = std::min(low, camera.WorldToScreenPoint(corner).y);
                high = std::max(high, camera.WorldToScreenPoint(corner).y);
            }
            heights.push_back((high - low) * 720 / float(screen.y));
        }
        return heights;
    };
    driver->SetScreen({1280, 720});
    const auto drawnFor = plateHeights({1280, 720});
    for (const auto screen : SCREENS) {
        driver->SetScreen(screen);
        // The backdrop's picture, as drawn, takes in every corner of the screen: no strip of the clear
        // colour shows at any edge.
        const auto camera = engine::CameraComponent::Main()->View(screen);
        const auto* backdrop = scene->Background()->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(backdrop, nullptr);
        const auto bounds = *backdrop->Bounds();
        std::array<glm::vec2, 4> drawn;
        const glm::vec3 around[] = {{bounds.min.x, bounds.min.y, bounds.min.z},
                                    {bounds.max.x, bounds.min.y, bounds.min.z},
                                    {bounds.max.x, bounds.max.y, bounds.min.z},
                                    {bounds.min.x, bounds.max.y, bounds.min.z}};
        for (std::size_t i = 0; i < drawn.size(); ++i)
            drawn[i] = glm::vec2(camera.WorldToScreenPoint(around[i]));
        for (const glm::vec2 corner :
             {glm::vec2(0, 0), glm::vec2(screen.x, 0), glm::vec2(0, screen.y), glm::vec2(screen)})
            EXPECT_TRUE(InQuad(corner, drawn))
                << "at " << SizeName(screen) << " the backdrop leaves the corner " << corner.x << ","
                << corner.y << " bare";
        // The plates' numbers are drawn at least as large, for the screen's height, as at 16:9.
        const auto heights = plateHeights(screen);
        for (std::size_t i = 0; i < heights.size(); ++i)
            EXPECT_GE(heights[i], drawnFor[i] - 0.5f)
                << "a plate at " << SizeName(screen) << ": " << heights[i] << " against " << drawnFor[i];
        const auto problems = driver->Snapshot("battle-fills");
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

TEST_F(BattleHudJourney, EscapeClosesWhatIsOpenInTheBattleAndNeverLeavesIt) {
    auto* scene = EnterBattleAt("fight_1");
    ASSERT_NE(scene, nullptr);
    const auto battle = scene->Battle();
    ASSERT_TRUE(driver->WaitUntil([&] { return WaitsForTheCards(*driver, *battle); }, "the first turn",
                                  GameDriver::LONG_WAIT));

    // With nothing open, the battle stays as it is: it is left only by giving it up.
    driver->Press(engine::Key::Escape);
    driver->WaitUntilIdle("whatever Escape brings");
    EXPECT_TRUE(CurrentBattleScene());
    EXPECT_FALSE(BattleHasEnded(*battle));
    EXPECT_EQ(driver->Find("BattleQuitConfirmation/Frame"), nullptr);

    // The open log closes, and the battle goes on.
    driver->Click("HUD/LogToggle");
    driver->WaitUntilAtRest("LogPanel/Mover");
    EXPECT_GT(Log().ExpansionTarget(), 0.5f);
    driver->Press(engine::Key::Escape);
    driver->WaitUntilAtRest("LogPanel/Mover");
    EXPECT_LT(Log().ExpansionTarget(), 0.5f);
    EXPECT_TRUE(CurrentBattleScene());

    // The gear opens the battle's options, whose button asks before giving the battle up; Escape closes
    // the topmost of them, one at a time, with the log left open beneath.
    driver->Click("HUD/LogToggle");
    driver->WaitUntilAtRest("LogPanel/Mover");
    driver->Click("HUD/Settings");
    ASSERT_NE(driver->WaitFor("BattleOptions/Frame"), nullptr);
    driver->WaitUntilAtRest("BattleOptions/Frame");
    SnapshotAtEachSize("battle-options");
    driver->Click("BattleOptions/Frame/Body/Quit");
    ASSERT_NE(driver->WaitFor("BattleQuitConfirmation/Frame"), nullptr);
    driver->WaitUntilAtRest("BattleQuitConfirmation/Frame");
    driver->Press(engine::Key::Escape);
    EXPECT_TRUE(driver->WaitUntil([&] { return driver->Find("BattleQuitConfirmation/Frame") == nullptr; },
                                  "the confirmation to close"));
    EXPECT_NE(driver->Find("BattleOptions/Frame"), nullptr);
    EXPECT_GT(Log().ExpansionTarget(), 0.5f);
    driver->Press(engine::Key::Escape);
    EXPECT_TRUE(driver->WaitUntil([&] { return driver->Find("BattleOptions/Frame") == nullptr; },
                                  "the options to close"));
    EXPECT_GT(Log().ExpansionTarget(), 0.5f);
    driver->Press(engine::Key::Escape);
    driver->WaitUntilAtRest("LogPanel/Mover");
    EXPECT_LT(Log().ExpansionTarget(), 0.5f);
    EXPECT_FALSE(BattleHasEnded(*battle));
    EXPECT_TRUE(CurrentBattleScene());
}

}  // namespace
}  // namespace corvel::testing
