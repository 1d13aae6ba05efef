#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"

namespace corvel::engine {
namespace {

std::shared_ptr<AudioClip> Tone(float seconds, float amplitude = 0.5f) {
    const int rate = 22050;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * std::sin(2.0f * 3.14159265f * 441.0f * static_cast<float>(i) / rate);
    return std::make_shared<AudioClip>("tone", rate, 1, std::move(samples));
}

float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

class Audio : public ::testing::Test {
protected:
    Audio() {
        AudioSystem::Of(app).SetCapture(&mix);
        mixer = std::make_shared<AudioMixer>("Mixer");
        music = &mixer->AddGroup("Music", nullptr, "MusicVol");
        source = &app.CreateNode("Speaker").AddComponent<AudioSource>();
        source->SetOutputGroup(music);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.Step(0.02);
    }

    Application app{Application::Options{{}, 1, true}};
    std::vector<float> mix;
    std::shared_ptr<AudioMixer> mixer;
    AudioMixerGroup* music;
    AudioSource* source;
};

TEST_F(Audio, SourceVolumeAndGroupDecibelsScaleTheMix) {
    auto clip = Tone(2.0f);
    source->SetClip(clip);
    source->SetVolume(1.5f);
    EXPECT_EQ(source->Volume(), 1.0f) << "volume stops at 1";
    source->Play();
    Frames(10);
    EXPECT_NEAR(Peak(mix, 0, mix.size()), 0.5f, 0.01f);
    mix.clear();
    mixer->SetFloat("MusicVol", -6.0206f);
    Frames(10);
    EXPECT_NEAR(Peak(mix, 0, mix.size()), 0.25f, 0.01f);
    mix.clear();
    source->SetVolume(-1);
    Frames(5);
    EXPECT_EQ(Peak(mix, 0, mix.size()), 0.0f);
}

TEST_F(Audio, AClipEndsUnlessItLoopsAndOneShotsOverlap) {
    auto clip = Tone(0.1f);
    source->SetClip(clip);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Frames(10);
    EXPECT_FALSE(source->IsPlaying()) << "a tenth of a second is over after ten frames of 20 ms";
    source->SetLoop(true);
    source->Play();
    Frames(20);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    mix.clear();
    source->PlayOneShot(clip, 1.0f);
    source->PlayOneShot(clip, 1.0f);
    Frames(2);
    EXPECT_NEAR(Peak(mix, 0, mix.size()), 1.0f, 0.02f) << "two one-shots on one source add up";
}

TEST_F(Audio, PlayDelayedStartsLater) {
    source->SetClip(Tone(1.0f));
    source->PlayDelayed(0.1f);
    Frames(4);
    EXPECT_EQ(Peak(mix, 0, mix.size()), 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    Frames(4);
    EXPECT_GT(Peak(mix, 0, mix.size()), 0.4f);
}

TEST(AudioClips, RejectBrokenWavFiles) {
    const std::vector<std::vector<unsigned char>> broken = {
        {},
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0xff, 0xff, 0xff, 0x7f},
    };
    for (const auto& bytes : broken) EXPECT_THROW(AudioClip::FromWavBytes("bad", bytes), std::runtime_error);
}

}  // namespace
}  // namespace corvel::engine
