#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Slider.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/audio/AudioManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/toasts/ToastController.h"

namespace corvel::testing {
namespace {

constexpr std::string_view MUSIC = "SettingsWindow/Frame/Body/MusicRow/Music";
constexpr std::string_view EFFECTS = "SettingsWindow/Frame/Body/EffectsRow/Effects";

/// Every launch keeps its preferences and the stand-in's saves in the one folder.
GameDriver::Options Launch(const std::filesystem::path& folder) {
    auto options = GameLaunch();
    options.scratch = folder;
    return options;
}

/// From launch to the town, then the currency bar's cog.
void OpenSettings(GameDriver& driver) {
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() == "Town" && LoadingCoverGone(); },
                                 "the town", GameDriver::LONG_WAIT));
    driver.WaitUntilIdle("the town to settle");
    driver.Click("CurrencyBar/Settings");
    ASSERT_NE(driver.WaitFor(std::string(MUSIC) + "/HandleArea/Handle"), nullptr);
    driver.WaitUntilIdle("the window's way in");
}

float SliderValue(GameDriver& driver, std::string_view path) {
    auto* node = driver.Find(path);
    auto* slider = node ? node->GetComponent<engine::Slider>() : nullptr;
    return slider ? slider->Value() : -1.0f;
}

TEST(VolumeJourney, VolumesSetWithTheSlidersAreThereAtTheNextLaunch) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-volumes-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    float music = 0;
    float effects = 0;
    {
        GameDriver driver(Launch(folder));
        OpenSettings(driver);
        EXPECT_FLOAT_EQ(AudioManager::Instance()->MusicVolume(), AudioManager::DEFAULT_MUSIC_VOLUME);
        EXPECT_FLOAT_EQ(AudioManager::Instance()->SFXVolume(), AudioManager::DEFAULT_SFX_VOLUME);
        // Music all the way down, past the bar's left end; effects to the middle of their bar.
        driver.Drag(std::string(MUSIC) + "/HandleArea/Handle",
                    "SettingsWindow/Frame/Body/MusicRow/MusicLabel");
        driver.Drag(std::string(EFFECTS) + "/HandleArea/Handle", EFFECTS);
        music = AudioManager::Instance()->MusicVolume();
        effects = AudioManager::Instance()->SFXVolume();
        EXPECT_FLOAT_EQ(music, AudioManager::MINIMUM_VOLUME) << "silence is the lowest volume";
        EXPECT_NEAR(effects, 0.5f, 0.05f);
        EXPECT_FLOAT_EQ(SliderValue(driver, MUSIC), 0.0f);
        driver.Click("SettingsWindow/Frame/CloseButton");
        driver.WaitForGone("SettingsWindow/Frame");
    }
    {
        GameDriver driver(Launch(folder));
        OpenSettings(driver);
        EXPECT_FLOAT_EQ(AudioManager::Instance()->MusicVolume(), music);
        EXPECT_FLOAT_EQ(AudioManager::Instance()->SFXVolume(), effects);
        EXPECT_NEAR(SliderValue(driver, MUSIC), music, 1e-6f);
        EXPECT_NEAR(SliderValue(driver, EFFECTS), effects, 1e-6f);
        driver.Snapshot("settings-after-relaunch");
    }
    std::filesystem::remove_all(folder);
}

/// The title of the toast on show, or empty.
std::string ToastTitle() {
    auto* toasts = ToastController::Instance();
    return toasts && toasts->Current() ? toasts->Current()->TitleText : std::string();
}

/// The toast on show, or none.
std::shared_ptr<const AbstractToastData> ToastOnShow() {
    auto* toasts = ToastController::Instance();
    return toasts ? toasts->Current() : nullptr;
}

/// Waits until no toast is on show or waiting for its turn and the screen stands still, and gives the toasts
/// that were on show meanwhile, the one on show at the start among them.
std::vector<std::shared_ptr<const AbstractToastData>> ToastsUntilQuiet(GameDriver& driver) {
    std::vector<std::shared_ptr<const AbstractToastData>> shown;
    driver.WaitUntil(
        [&] {
            auto* toasts = ToastController::Instance();
            if (const auto toast = ToastOnShow(); toast && std::ranges::find(shown, toast) == shown.end())
                shown.push_back(toast);
            return (!toasts || toasts->Queued() == 0) && !ToastOnShow() && driver.IsStill();
        },
        "the toasts to go", GameDriver::LONG_WAIT);
    return shown;
}

TEST(VolumeJourney, ADamagedLineResetsOnlyItsOwnSettingAndTheTownToastsItOnce) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-damaged-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    {
        std::ofstream file(folder / "data" / "preferences", std::ios::binary);
        file << "corvel-preferences 1\nfloat MUSIC_VOLUME 0.25\nfloat SFX_VOLUME 0.5.5\n";
    }
    {
        GameDriver driver(Launch(folder));
        ASSERT_TRUE(
            driver.WaitUntil([] { return !ToastTitle().empty(); }, "the toast", GameDriver::LONG_WAIT));
        EXPECT_EQ(ToastTitle(), "Some settings were reset");
        driver.WaitUntilAtRest("ToastLane/Toast");
        driver.Snapshot("settings-reset-toast");
        ASSERT_TRUE(
            driver.WaitUntil([] { return CurrentSceneName() == "Town" && !LoadingScreen::IsShowing(); },
                             "the town", GameDriver::LONG_WAIT));
        EXPECT_EQ(ToastsUntilQuiet(driver).size(), 1u) << "told once";
        EXPECT_FLOAT_EQ(AudioManager::Instance()->MusicVolume(), 0.25f) << "the line that reads well stays";
        EXPECT_FLOAT_EQ(AudioManager::Instance()->SFXVolume(), AudioManager::DEFAULT_SFX_VOLUME);
    }
    {
        // The file was written again without the bad line: nothing more to tell.
        GameDriver driver(Launch(folder));
        OpenSettings(driver);
        EXPECT_FLOAT_EQ(AudioManager::Instance()->MusicVolume(), 0.25f);
        EXPECT_TRUE(ToastsUntilQuiet(driver).empty());
    }
    std::filesystem::remove_all(folder);
}

TEST(VolumeJourney, ASettingThatCannotBeWrittenStaysForTheRunAndTheToastSaysSoOnce) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-unsaved-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    // A folder where the new file would be written stops every save, whoever runs the game.
    std::filesystem::create_directories(folder / "data" / "preferences.tmp" / "in-the-way");
    {
        GameDriver driver(Launch(folder));
        driver.ExpectError("Could not save the preferences");
        // The start-up saves the account's name already, so the toast comes as soon as the game shows.
        ASSERT_TRUE(driver.WaitUntil([] { return ToastTitle() == "Settings cannot be saved"; }, "the toast",
                                     GameDriver::LONG_WAIT));
        const auto told = ToastOnShow();
        driver.WaitUntilAtRest("ToastLane/Toast");
        driver.Snapshot("settings-unsaved-toast");
        OpenSettings(driver);
        driver.Drag(std::string(MUSIC) + "/HandleArea/Handle",
                    "SettingsWindow/Frame/Body/MusicRow/MusicLabel");
        EXPECT_FLOAT_EQ(AudioManager::Instance()->MusicVolume(), AudioManager::MINIMUM_VOLUME)
            << "for this run";
        for (const auto& toast : ToastsUntilQuiet(driver))
            EXPECT_EQ(toast, told) << "told once, not at every change: " << toast->TitleText;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvel::testing
