/*
 * Plays the console from the keyboard in a launched game and checks that a volume typed there
 * reaches the audio manager and, later, the sliders of the settings window. Each test run has to
 * reach a settled town first. The back-quote helper then toggles the console, and the submit
 * helper sends one line and reads its reply from what the output gained.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "ui/assets/GameScene.h"
#include "ui/audio/AudioManager.h"
#include "ui/console/Console.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

bool InTown(GameDriver& driver) {
    // The scene is current before the loading cover has gone, so both are asked for. The wait for
    // idle runs only if the town came.
    return driver.WaitUntil([] { return CurrentSceneName() == "Town" && LoadingCoverGone(); }, "the town",
                            GameDriver::LONG_WAIT) &&
           driver.WaitUntilIdle("the town to settle");
}

/// The back-quote key as a keyboard gives it: the key and the character it types.
void PressBackQuote(GameDriver& driver) {
    // Key and character go in before the one frame, so the game meets them together; the checks
    // for an empty line depend on the character being sent.
    driver.Input().PressKey(engine::Key::BackQuote);
    driver.Input().TypeText("`");
    driver.Frame();
}

/// Types the line into the console and submits it; returns the reply, the console's last line.
std::string Submit(GameDriver& driver, ConsoleUI& console, std::string_view line) {
    const auto before = console.OutputText().size();
    driver.Type(line);
    driver.Press(engine::Key::Return);
    driver.WaitUntil([&] { return console.OutputText().size() > before; }, "the line to be answered");
    // For "VOLUME 0.5" the gain is "\n> VOLUME 0.5\nValue Changed.", and the last newline parts
    // echo from reply, so a reply must be a single line. With no answer the gain is empty: the
    // echo check fails and an empty string is returned.
    const auto added = console.OutputText().substr(before);
    EXPECT_EQ(added.substr(0, added.rfind('\n')), "\n> " + std::string(line)) << "the line, then its reply";
    return added.substr(added.rfind('\n') + 1);
}

// Gives -1 for a missing node or slider, a value outside the volume's range of 0 to 1, so a
// comparison fails instead of crashing.
float SliderValue(GameDriver& driver, std::string_view path) {
    auto* node = driver.WaitFor(path);
    auto* slider = node ? node->GetComponent<engine::Slider>() : nullptr;
    return slider ? slider->Value() : -1;
}

TEST(ConsoleJourney, TheBackQuoteKeyOpensTheConsoleOverTheTownWhereVolumeSetsTheSettingsSliders) {
    GameDriver driver(GameLaunch());
    ASSERT_TRUE(InTown(driver));
    auto* console = driver.App().FindObjectOfType<ConsoleUI>(engine::Search::IncludeInactive);
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(console->IsConsoleOpen());
    EXPECT_EQ(driver.Find("Console/Panel/Input"), nullptr) << "closed, the console shows nothing";

    // The key opens it with the caret in the line, and its own character stays out of the line.
    PressBackQuote(driver);
    ASSERT_NE(driver.WaitFor("Console/Panel/Input"), nullptr);
    driver.WaitUntilIdle("the console to open");
    EXPECT_TRUE(console->IsConsoleOpen());
    EXPECT_TRUE(console->InputField()->IsFocused());
    EXPECT_EQ(console->InputField()->GetText(), "");

    // Without a channel name the command sets music and effects alike.
    EXPECT_EQ(Submit(driver, *console, "VOLUME 0.5"), "Value Changed.");
    EXPECT_FLOAT_EQ(AudioManager::Instance()->MusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->SFXVolume(), 0.5f);
    // Typing needs the focused line, so the next command waits for the caret.
    driver.WaitUntil([&] { return console->InputField()->IsFocused(); }, "the caret to come back");
    EXPECT_EQ(console->InputField()->GetText(), "");
    EXPECT_EQ(Submit(driver, *console, "VOLUME"), "Error, missing arguments. Please see usage.");
    // NaN compares false with both bounds, so a test for "below 0 or above 1" alone would let it
    // through.
    EXPECT_EQ(Submit(driver, *console, "VOLUME SFX NaN"),
              "Illegal number value. Use a number between 0 and 1");
    EXPECT_FLOAT_EQ(AudioManager::Instance()->SFXVolume(), 0.5f);
    // Left unsubmitted on purpose: this is the half-typed line that closing has to clear.
    driver.Type("VOLUME MUSIC");
    driver.Frame();
    for (const glm::ivec2 screen : {glm::ivec2{960, 720}, glm::ivec2{2400, 1080}, glm::ivec2{1280, 720}}) {
        driver.SetScreen(screen);
        const auto problems = driver.Snapshot("console");
        EXPECT_TRUE(problems.empty()) << problems.front();
    }

    // The key again closes it, and leaves no back-quote and no half-typed line behind.
    PressBackQuote(driver);
    ASSERT_TRUE(driver.WaitForGone("Console/Panel/Input"));
    EXPECT_FALSE(console->IsConsoleOpen());
    EXPECT_EQ(console->InputField()->GetText(), "");
    // Opened once more to see that the line is empty on return too, then closed before the
    // settings are clicked.
    PressBackQuote(driver);
    ASSERT_NE(driver.WaitFor("Console/Panel/Input"), nullptr);
    EXPECT_EQ(console->InputField()->GetText(), "");
    PressBackQuote(driver);
    ASSERT_TRUE(driver.WaitForGone("Console/Panel/Input"));

    // The settings read what the console set.
    driver.Click("CurrencyBar/Settings");
    ASSERT_NE(driver.WaitFor("SettingsWindow/Frame"), nullptr);
    driver.WaitUntilIdle("the settings");
    EXPECT_FLOAT_EQ(SliderValue(driver, "SettingsWindow/Frame/Body/MusicRow/Music"), 0.5f);
    EXPECT_FLOAT_EQ(SliderValue(driver, "SettingsWindow/Frame/Body/EffectsRow/Effects"), 0.5f);
}

}  // namespace
}  // namespace corvel::testing
