#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioPlayers.h"
#include "ui/audio/AudioTypes.h"

// These tests need the audio driver chosen before the process starts, so each output runs in a process of
// its own (see the tests' CMake list): the file output, and no output at all.

namespace corvel {
namespace {

constexpr int RATE = engine::AudioSystem::SAMPLE_RATE;
constexpr std::size_t WINDOW = RATE / 20;  // 50 ms: a whole number of periods of every tone below.

std::shared_ptr<engine::AudioClip> Sine(std::string name, float hertz, float amplitude = 0.5f) {
    std::vector<float> samples(RATE);  // One second, which loops without a seam.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * float(std::sin(2 * std::numbers::pi * hertz * double(i) / RATE));
    return std::make_shared<engine::AudioClip>(std::move(name), RATE, 1, std::move(samples));
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// The left channel of the raw 16-bit stereo samples that the audio driver's file output writes.
std::vector<float> ReadLeftChannel(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("no sound file: " + path.string());
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> left(bytes.size() / 4);
    for (std::size_t i = 0; i < left.size(); ++i) {
        std::int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + i * 4, 2);
        left[i] = float(sample) / 32768.0f;
    }
    return left;
}

/// The amplitude of one frequency in each window (a single bin of its Fourier transform).
std::vector<float> Amplitudes(const std::vector<float>& samples, float hertz) {
    std::vector<float> amplitudes;
    for (std::size_t start = 0; start + WINDOW <= samples.size(); start += WINDOW) {
        double re = 0, im = 0;
        for (std::size_t i = 0; i < WINDOW; ++i) {
            const double phase = 2 * std::numbers::pi * hertz * double(i) / RATE;
            re += samples[start + i] * std::cos(phase);
            im += samples[start + i] * std::sin(phase);
        }
        amplitudes.push_back(float(2 * std::hypot(re, im) / WINDOW));
    }
    return amplitudes;
}

class AudioOutput : public ::testing::Test {
protected:
    AudioOutput() : app(engine::Application::Options{{std::filesystem::temp_directory_path()}, 5, true}) {
        RegisterAudioTypes(app);
        manager = AudioManager::Instance();
    }

    /// Runs frames for a while at the pace of the wall clock, which the sound device keeps.
    void Play(double seconds) {
        constexpr auto FRAME = std::chrono::microseconds(16667);
        const int frames = int(std::lround(seconds * 60));
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            app.Step(1.0 / 60);
            next += FRAME;
            std::this_thread::sleep_until(next);
        }
    }

    engine::Application app;
    AudioManager* manager = nullptr;
};

class FileOutput : public AudioOutput {
protected:
    void SetUp() override {
        if (Environment("SDL_AUDIODRIVER") != "disk" || Environment("SDL_DISKAUDIOFILE").empty())
            GTEST_SKIP() << "runs in its own process with the file output: ctest -R audio-file";
        // The device opens in the background, so each test starts its sounds before it is open.
    }

    /// Closes the device, which ends the file, and reads what it heard.
    std::vector<float> Recorded() {
        if (!engine::AudioSystem::Of(app).HasDevice()) ADD_FAILURE() << "the file output did not open";
        engine::AudioSystem::Of(app).Shutdown();
        return ReadLeftChannel(Environment("SDL_DISKAUDIOFILE"));
    }
};

TEST_F(FileOutput, EachGroupsVolumeScalesWhatIsHeard) {
    auto& source = manager->ObtainAudioSource();
    source.SetClip(Sine("tone", 441));
    source.SetLoop(true);
    source.SetOutputGroup(manager->Mixers().music.Get());
    manager->SetMusicVolume(1);
    manager->SetSFXVolume(1);
    source.Play();
    // Each step holds for 0.8 s; the level is relative to the first.
    const struct {
        engine::AudioMixerGroup* group;
        float music, effects, level;
    } steps[] = {
        {manager->Mixers().music.Get(), 1, 1, 1},
        {manager->Mixers().music.Get(), 0.5f, 1, 0.5f},
        {manager->Mixers().music.Get(), 0.1f, 1, 0.1f},
        {manager->Mixers().music.Get(), 1, 0.25f, 1},  // The effects volume leaves the music alone.
        {manager->Mixers().uiSFX.Get(), 1, 0.25f, 0.25f},
    };
    for (const auto& step : steps) {
        source.SetOutputGroup(step.group);
        manager->SetMusicVolume(step.music);
        manager->SetSFXVolume(step.effects);
        Play(0.8);
    }
    const auto amplitudes = Amplitudes(Recorded(), 441);
    ASSERT_FALSE(amplitudes.empty());
    const float full = *std::max_element(amplitudes.begin(), amplitudes.end());
    ASSERT_GT(full, 0.05f) << "the tone was not heard";
    for (const auto& step : steps) {
        const auto near = std::count_if(amplitudes.begin(), amplitudes.end(), [&](float amplitude) {
            return std::abs(amplitude / full - step.level) < 0.12f * step.level;
        });
        EXPECT_GE(near, 6) << "level " << step.level << ": only " << near << " windows of 50 ms";
    }
}

TEST_F(FileOutput, ASoundStartedWhileTheDeviceOpensIsHeardOnceItIsOpen) {
    manager->SetMusicVolume(1);
    MusicAudioPlayer::Play(Sine("theme", 441));  // The first sound: the device starts opening now.
    Play(0.8);
    const auto amplitudes = Amplitudes(Recorded(), 441);
    ASSERT_GE(amplitudes.size(), 10u);
    EXPECT_GT(amplitudes[amplitudes.size() - 2], 0.05f) << "the theme was never heard";
}

TEST_F(FileOutput, MusicCrossFadesFromOneTrackToTheOther) {
    manager->SetMusicVolume(1);
    MusicAudioPlayer::Play(Sine("a", 300));
    Play(1.6);
    MusicAudioPlayer::Play(Sine("b", 1200));
    Play(1.6);
    const auto recorded = Recorded();
    const auto a = Amplitudes(recorded, 300), b = Amplitudes(recorded, 1200);
    const float full = *std::max_element(a.begin(), a.end());
    ASSERT_GT(full, 0.05f) << "the first track was not heard";

    std::optional<std::size_t> firstAlone, firstMixed, firstSecondAlone;
    std::vector<std::size_t> uneven;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const float first = a[i] / full, second = b[i] / full;
        if (first > 0.9f && second < 0.05f && !firstAlone) firstAlone = i;
        if (first > 0.25f && first < 0.75f && second > 0.25f && second < 0.75f) {
            if (!firstMixed) firstMixed = i;
            if (std::abs(first + second - 1) > 0.15f) uneven.push_back(i);
        }
        if (second > 0.9f && first < 0.05f && !firstSecondAlone) firstSecondAlone = i;
    }
    // The output runs in real time while the frames are stepped by the test, so a frame that a busy
    // machine delays can leave one window of the fade uneven; a fade that loses the sum loses it in many.
    EXPECT_LE(uneven.size(), 2u) << "the fade keeps the sum, but not at " << ::testing::PrintToString(uneven);
    ASSERT_TRUE(firstAlone && firstMixed && firstSecondAlone) << "missing a stage of the fade";
    EXPECT_LT(*firstAlone, *firstMixed);
    EXPECT_LT(*firstMixed, *firstSecondAlone);
    EXPECT_NEAR(double(*firstSecondAlone - *firstMixed), 10, 8) << "the fade takes about a second";
}

class NoSoundDevice : public AudioOutput {
protected:
    void SetUp() override {
        if (Environment("SDL_AUDIODRIVER") != "none")
            GTEST_SKIP() << "runs in its own process with no sound output: ctest -R audio-none";
    }
};

TEST_F(NoSoundDevice, TheGameRunsSilentlyAndSoundsStillFinishOnTime) {
    auto& audio = engine::AudioSystem::Of(app);
    EXPECT_FALSE(audio.HasDevice());
    std::vector<float> mixed;
    audio.SetCapture(&mixed);
    manager->SetMusicVolume(1);
    MusicAudioPlayer::Play(Sine("theme", 441));
    auto& source = manager->ObtainAudioSource();
    source.SetOutputGroup(manager->Mixers().uiSFX.Get());
    auto click = Sine("click", 441);
    source.SetClip(click);
    source.Play();
    for (int i = 0; i < 30; ++i) app.Step(1.0 / 60);
    EXPECT_TRUE(audio.IsPlayingMain(source)) << "half of the one-second click is left";
    for (int i = 0; i < 45; ++i) app.Step(1.0 / 60);
    EXPECT_FALSE(audio.IsPlayingMain(source)) << "the click ended after its second";
    EXPECT_EQ(mixed.size(), std::size_t(75 * RATE / 60 * 2));
    EXPECT_GT(*std::max_element(mixed.begin(), mixed.end()), 0.5f) << "music and click were mixed";
    EXPECT_NEAR(MusicAudioPlayer::Current()->Source()->Volume(), 1, 1e-4f) << "the music faded in";
    audio.SetCapture(nullptr);
}

}  // namespace
TEST_F(NoSoundDevice, UnheardSoundsKeepTheirTimeWithoutBeingMixed) {
    auto& audio = engine::AudioSystem::Of(app);
    ASSERT_FALSE(audio.HasDevice());
    auto& click = manager->ObtainAudioSource();
    click.SetClip(Sine("click", 441));
    click.PlayDelayed(0.25f);  // Starts a quarter of a second late, then lasts a second.
    auto& theme = manager->ObtainAudioSource();
    theme.SetClip(Sine("theme", 441));
    theme.SetLoop(true);
    theme.Play();
    for (int i = 0; i < 70; ++i) app.Step(1.0 / 60);
    EXPECT_TRUE(audio.IsPlayingMain(click)) << "a tenth of a second of the click is left";
    for (int i = 0; i < 10; ++i) app.Step(1.0 / 60);
    EXPECT_FALSE(audio.IsPlayingMain(click)) << "the click ended after its delay and its second";
    EXPECT_TRUE(audio.IsPlayingMain(theme)) << "a looping sound plays on";
}

}  // namespace corvel
