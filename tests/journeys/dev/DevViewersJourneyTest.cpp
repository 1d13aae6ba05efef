#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle_view/dev/DevViewers.h"
#include "battle_view/fighters/DefaultFighterRenderer.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/controls/Slider.h"
#include "journeys/battle/ArtJourney.h"

namespace corvel::testing {
namespace {

/// The developer viewers are started only by hand; these tests load their scenes into the running game.
using DevViewersJourney = ArtJourney;

/// A content project's effects folder, made in a folder of its own that the test works in while the viewer
/// reads it, since the viewer reads it relative to the working directory.
class EffectsFolder {
public:
    EffectsFolder()
        : root(std::filesystem::temp_directory_path() / ("corvel-effects-" + std::to_string(getpid()))) {
        const auto effects = root / DevBattleParticleViewer::EffectsFolder();
        std::filesystem::create_directories(effects / "bolts");
        for (const auto& file : {"fx_fire.xml", "fx_ice.burst.xml", "notes.txt", "bolts/fx_heal.xml"})
            std::ofstream(effects / file) << "<Template/>\n";
        before = std::filesystem::current_path();
        std::filesystem::current_path(root);
    }
    /// Back in the working directory the test started in.
    void Leave() {
        if (!before.empty()) std::filesystem::current_path(before);
        before.clear();
    }
    ~EffectsFolder() {
        Leave();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

private:
    std::filesystem::path root;
    std::filesystem::path before;
};

TEST_F(DevViewersJourney, TheEffectViewerNamesTheEffectFilesAndPlaysTheOneClickedAloneOnItsStage) {
    EffectsFolder folder;
    driver.App().LoadScene("DevEffectViewer");
    ASSERT_NE(driver.WaitFor("Names/Content/fx_heal", GameDriver::LONG_WAIT), nullptr);
    folder.Leave();
    auto* viewer = driver.App().FindObjectOfType<DevBattleParticleViewer>();
    ASSERT_NE(viewer, nullptr);
    // The files of a folder before those of its subfolders; a name stops at its first dot; other files are
    // no effects.
    auto names = viewer->EffectNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.back(), "fx_heal");
    names.pop_back();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fx_fire", "fx_ice"}));

    auto* stage = driver.Find("DevEffectViewer/Stage");
    ASSERT_NE(stage, nullptr);
    driver.Click("Names/Content/fx_fire");
    ASSERT_TRUE(driver.WaitUntil([&] { return stage->ChildCount() > 0; }, "the fire on the stage",
                                 GameDriver::LONG_WAIT));
    EXPECT_EQ(viewer->NameOfEffectCurrentlyPlaying(), "fx_fire");
    const engine::Ref<engine::Node> fire(stage->Children().front().get());
    driver.Click("Names/Content/fx_ice");
    ASSERT_TRUE(driver.WaitUntil([&] { return fire.Get() == nullptr; }, "the fire to go"));
    ASSERT_TRUE(driver.WaitUntil([&] { return stage->ChildCount() > 0; }, "the ice on the stage",
                                 GameDriver::LONG_WAIT));
    EXPECT_EQ(viewer->NameOfEffectCurrentlyPlaying(), "fx_ice");
}

TEST_F(DevViewersJourney, AMonsterSliderWritesItsFieldWithTwoDecimalsAndAFieldMovesItsSlider) {
    driver.App().LoadScene("DevMonsterViewer");
    ASSERT_NE(driver.WaitFor("DevMonsterViewer/Panel/Scale/Slider", GameDriver::LONG_WAIT), nullptr);
    auto* panel = driver.App().FindObjectOfType<DevMonsterViewerEditorPanel>();
    auto* fighter = driver.App().FindObjectOfType<DefaultFighterRenderer>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(fighter, nullptr);
    panel->SetupWithNewFighter(nullptr, fighter, nullptr);
    driver.WaitUntilIdle("the panel");
    const auto field = [&](std::string_view row) {
        return driver.Find(std::string(row) + "/Field")->GetComponent<engine::InputField>()->GetText();
    };
    EXPECT_EQ(field("Elevation"), "1.65");
    EXPECT_EQ(field("Scale"), "1.00");
    EXPECT_EQ(field("XOffset"), "0.00");
    EXPECT_FALSE(panel->Dirty()) << "the fighter as it stands";
    EXPECT_FALSE(driver.Find("Panel/Save")->GetComponent<engine::Button>()->Interactable());

    // The scale slider's middle: 0.1 + 2.9 / 2.
    driver.Click("Scale/Slider");
    driver.WaitUntil([&] { return field("Scale") == "1.55"; }, "the field to follow the slider");
    EXPECT_FLOAT_EQ(fighter->RendererTransform().LocalScale().y, 1.55f);
    EXPECT_TRUE(panel->Dirty());
    EXPECT_TRUE(driver.Find("Panel/Save")->GetComponent<engine::Button>()->Interactable());

    // 1.234 typed is kept as 1.23, in the field and on the slider.
    driver.Click("XOffset/Field");
    driver.Input().PressKey(engine::Key::A, true);
    driver.Frame();
    driver.Type("1.234");
    auto* slider = driver.Find("XOffset/Slider")->GetComponent<engine::Slider>();
    driver.WaitUntil([&] { return std::abs(slider->Value() - 1.23f) < 1e-4f; },
                     "the slider to follow the field");
    EXPECT_EQ(field("XOffset"), "1.23");
    EXPECT_FLOAT_EQ(panel->XOffset().Value(), 1.23f);
    EXPECT_FLOAT_EQ(fighter->RendererTransform().LocalPosition().x, 1.23f);
}

}  // namespace
}  // namespace corvel::testing
