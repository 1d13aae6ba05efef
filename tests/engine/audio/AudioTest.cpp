#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/FramePace.h"
#include "engine/core/SceneChanges.h"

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
    /// Exactly so many frames of 20 ms: what they mix is what these tests measure.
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
    Frames(10);  // Ten mixes of 20 ms: the tests below measure what so much time plays.
    EXPECT_NEAR(Peak(mix, 0, mix.size()), 0.5f, 0.01f);
    mix.clear();
    mixer->SetFloat("MusicVol", -6.0206f);
    Frames(10);  // As long again, at the new level.
    EXPECT_NEAR(Peak(mix, 0, mix.size()), 0.25f, 0.01f);
    mix.clear();
    source->SetVolume(-1);
    Frames(5);  // Long enough to hear anything at all.
    EXPECT_EQ(Peak(mix, 0, mix.size()), 0.0f);
}

TEST_F(Audio, AClipEndsUnlessItLoopsAndOneShotsOverlap) {
    auto clip = Tone(0.1f);
    source->SetClip(clip);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Frames(10);  // 200 ms, past the clip's tenth of a second.
    EXPECT_FALSE(source->IsPlaying()) << "a tenth of a second is over after ten frames of 20 ms";
    source->SetLoop(true);
    source->Play();
    Frames(20);  // 400 ms: a looping clip plays on.
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    mix.clear();
    source->PlayOneShot(clip, 1.0f);
    source->PlayOneShot(clip, 1.0f);
    Frames(2);  // Both shots, within their first 40 ms.
    EXPECT_NEAR(Peak(mix, 0, mix.size()), 1.0f, 0.02f) << "two one-shots on one source add up";
}

TEST_F(Audio, PlayDelayedStartsLater) {
    source->SetClip(Tone(1.0f));
    source->PlayDelayed(0.1f);
    Frames(4);  // 80 ms, short of the delay.
    EXPECT_EQ(Peak(mix, 0, mix.size()), 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    Frames(4);  // Past it.
    EXPECT_GT(Peak(mix, 0, mix.size()), 0.4f);
}

TEST(AudioMix, AtTheMixRateEachSampleIsPlayedAsItIsThroughDelaysLoopsAndPan) {
    Application app{Application::Options{{}, 1, true}};
    std::vector<float> mix;
    AudioSystem::Of(app).SetCapture(&mix);
    // A looping mono voice of 1000 frames that starts 441 frames in, panned right, and a stereo one-shot
    // of 1500 frames over it: loops, starts and ends fall inside the steps of 882 frames.
    std::vector<std::int16_t> mono(1000);
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = std::int16_t((i * 7919) % 65536 - 32768);
    std::vector<std::int16_t> stereo(3000);
    for (std::size_t i = 0; i < stereo.size(); ++i) stereo[i] = std::int16_t((i * 104729) % 60000 - 30000);
    auto& looped = app.CreateNode("Looped").AddComponent<AudioSource>();
    looped.SetClip(std::make_shared<AudioClip>("mono", AudioSystem::SAMPLE_RATE, 1, mono));
    looped.SetLoop(true);
    looped.SetVolume(0.5f);
    looped.Settings().panStereo = 0.25f;
    looped.PlayDelayed(0.01f);
    auto& once = app.CreateNode("Once").AddComponent<AudioSource>();
    once.SetVolume(0.75f);
    once.PlayOneShot(std::make_shared<AudioClip>("stereo", AudioSystem::SAMPLE_RATE, 2, stereo), 0.5f);
    for (int i = 0; i < 6; ++i) app.Step(0.02);

    ASSERT_GT(mix.size(), 2u * 5000);
    const auto scaled = [](std::int16_t sample, float gain, float pan) {
        return float(sample) * (1.0f / 32768.0f) * gain * pan;
    };
    for (std::size_t frame = 0; frame < mix.size() / 2; ++frame) {
        float left = 0, right = 0;
        if (frame >= 441) {
            const auto sample = mono[(frame - 441) % mono.size()];
            left += scaled(sample, 0.5f, 0.75f);
            right += scaled(sample, 0.5f, 1.0f);
        }
        if (frame < 1500) {
            left += scaled(stereo[frame * 2], 0.75f * 0.5f, 1.0f);
            right += scaled(stereo[frame * 2 + 1], 0.75f * 0.5f, 1.0f);
        }
        ASSERT_EQ(mix[frame * 2], left) << "left of frame " << frame;
        ASSERT_EQ(mix[frame * 2 + 1], right) << "right of frame " << frame;
    }
}

TEST(AudioDevice, StaysALeadAheadOfAnUnevenFrameLoopAndNoFurtherAfterAStall) {
    using std::chrono::milliseconds;
    Application app{Application::Options{{}, 1, false}};  // The real clock, which the device plays by too.
    auto& audio = AudioSystem::Of(app);
    if (!audio.HasDevice()) GTEST_SKIP() << "needs a sound device, such as SDL_AUDIODRIVER=dummy's";
    auto& music = app.CreateNode("Music").AddComponent<AudioSource>();
    music.SetClip(Tone(1.0f));
    music.SetLoop(true);
    music.Play();
    // Two seconds of frames 17 ms long on average, each as much as 9 ms early or late.
    constexpr int LENGTHS[] = {8, 26, 12, 22, 16, 16};
    auto next = std::chrono::steady_clock::now();
    auto last = next;
    int held = 0;
    for (int i = 0; i < 120; ++i) {
        next += milliseconds(LENGTHS[i % std::size(LENGTHS)]);
        std::this_thread::sleep_until(next);
        // A busy machine that holds a frame up far longer than asked is owed a gap; the queue is not.
        if (std::chrono::steady_clock::now() - last > milliseconds(32)) ++held;
        last = std::chrono::steady_clock::now();
        app.Step();
    }
    const auto queued = audio.QueueOfDevice();
    ASSERT_TRUE(queued);
    EXPECT_LE(queued->dryRuns, held) << "the device ran dry while the music played";
    EXPECT_GT(queued->aheadSeconds, 0) << "nothing was queued ahead";

    std::this_thread::sleep_for(milliseconds(300));
    app.Step();  // A third of a second of mix at once.
    EXPECT_LE(audio.QueueOfDevice()->aheadSeconds, 2 * queued->leadSeconds)
        << "the stalled frame's mix piled up ahead of the device";
}

/// Plays a looping clip whose every frame differs from the one before, so that a frame mixed twice or left
/// out shows in the capture; returns the clip's samples.
std::vector<std::int16_t> PlayRampMusic(Application& app) {
    std::vector<std::int16_t> ramp(4000);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = std::int16_t(int(i * 16) - 32000);
    auto& music = app.CreateNode("Music").AddComponent<AudioSource>();
    music.SetClip(std::make_shared<AudioClip>("ramp", AudioSystem::SAMPLE_RATE, 1, ramp));
    music.SetLoop(true);
    music.Play();
    return ramp;
}

TEST(AudioDevice, RunsFurtherAheadBeforeAStillScreensLongerWaitAndBackAfterItWithoutAGap) {
    using std::chrono::milliseconds;
    Application app{Application::Options{{}, 1, false}};  // The real clock, which the device plays by too.
    auto& audio = AudioSystem::Of(app);
    if (!audio.HasDevice()) GTEST_SKIP() << "needs a sound device, such as SDL_AUDIODRIVER=dummy's";
    std::vector<float> mix;
    audio.SetCapture(&mix);
    const auto ramp = PlayRampMusic(app);

    // Frames that change the picture, 17 ms apart; then a still screen's, 33 ms apart; then moving ones.
    auto& pace = app.Service<FramePace>();
    const std::size_t extra = 735;  // What a still frame's 33 ms hold more than a moving one's 17.
    auto next = std::chrono::steady_clock::now();
    auto last = next;
    int held = 0;
    double clock = 0;
    for (int i = 0; i < 60; ++i) {
        const bool still = i >= 20 && i < 40;
        pace.BeginFrame();
        if (!still) SceneChanges::Picture();
        next += still ? milliseconds(33) : milliseconds(17);
        std::this_thread::sleep_until(next);
        // A busy machine that holds a frame up far longer than asked is owed a gap; the queue is not.
        if (std::chrono::steady_clock::now() - last > (still ? milliseconds(50) : milliseconds(33))) ++held;
        last = std::chrono::steady_clock::now();
        app.Step();
        // The mix follows the frame clock, which a stall moves on by at most a third of a second.
        clock += std::min<double>(app.Time().unscaledDeltaTime, Application::MAX_GAME_DELTA);
        const long ahead =
            static_cast<long>(mix.size() / 2) - static_cast<long>(clock * AudioSystem::SAMPLE_RATE);
        if (still)
            EXPECT_NEAR(ahead, long(extra), 2) << "frame " << i << " is followed by a still screen's wait";
        else if (i < 20 || i > 41)
            EXPECT_NEAR(ahead, 0, 2) << "frame " << i << " is followed by a moving screen's";
    }
    ASSERT_GT(mix.size(), 2u * 40000);
    for (std::size_t frame = 0; frame < mix.size() / 2; ++frame)
        ASSERT_EQ(mix[frame * 2], float(ramp[frame % ramp.size()]) * (1.0f / 32768.0f))
            << "frame " << frame << " of the mix";
    EXPECT_LE(audio.QueueOfDevice()->dryRuns, held) << "the device ran dry while the music played";
}

TEST(AudioDevice, ASoundThatStartsWhileAQuietScreensLongLeadIsQueuedSoundsAsSoonAsOnAMovingOne) {
    using std::chrono::milliseconds;
    Application app{Application::Options{{}, 1, false}};  // The real clock, which the device plays by too.
    auto& audio = AudioSystem::Of(app);
    if (!audio.HasDevice()) GTEST_SKIP() << "needs a sound device, such as SDL_AUDIODRIVER=dummy's";
    std::vector<float> mix;
    audio.SetCapture(&mix);
    // The music, and a press's sound of one level throughout.
    const auto ramp = PlayRampMusic(app);
    constexpr std::size_t PRESS_FRAMES = 3000;
    const auto press = std::make_shared<AudioClip>("press", AudioSystem::SAMPLE_RATE, 1,
                                                   std::vector<std::int16_t>(PRESS_FRAMES, 8192));
    auto& button = app.CreateNode("Button").AddComponent<AudioSource>();
    app.Step();  // The sources start, which changes what is drawn.

    // A screen that has stood still for a second waits longest between frames, with the sound queued that
    // far ahead.
    auto& pace = app.Service<FramePace>();
    pace.SetInputWait([](auto) { return true; });  // As a window does whose input can end the wait.
    for (int i = 0; i < FramePace::STILL_FRAMES_BEFORE_QUIET; ++i) pace.BeginFrame();
    auto next = std::chrono::steady_clock::now();
    auto last = next;
    int held = 0;
    const auto frame = [&](milliseconds length, milliseconds late) {
        next += length;
        std::this_thread::sleep_until(next);
        // A busy machine that holds a frame up far longer than asked is owed a gap; the queue is not.
        if (std::chrono::steady_clock::now() - last > length + late) ++held;
        last = std::chrono::steady_clock::now();
        app.Step();
    };
    for (int i = 0; i < 6; ++i) {
        pace.BeginFrame();
        frame(std::chrono::duration_cast<milliseconds>(FramePace::QUIET_FRAME), milliseconds(17));
    }
    ASSERT_EQ(pace.NextFrameWithin(), FramePace::QUIET_FRAME);

    // A press ends the wait 20 ms in; its sound starts in its frame, which changes the picture.
    pace.BeginFrame();
    SceneChanges::Picture();
    button.PlayOneShot(press, 1.0f);
    const std::size_t queuedEnd = mix.size() / 2;
    const int heldBefore = held;
    frame(milliseconds(20), milliseconds(17));
    const bool onTime = held == heldBefore;
    const std::size_t pressEnd = mix.size() / 2;
    const auto queued = audio.QueueOfDevice();
    ASSERT_TRUE(queued);
    const auto ahead = static_cast<std::size_t>(std::lround(queued->aheadSeconds * AudioSystem::SAMPLE_RATE));
    const auto lead = static_cast<std::size_t>(std::lround(queued->leadSeconds * AudioSystem::SAMPLE_RATE));
    for (int i = 0; i < 20; ++i) {
        pace.BeginFrame();
        SceneChanges::Picture();
        frame(milliseconds(17), milliseconds(16));
    }

    // Where the press's sound begins in the mix, which holds the music too.
    const auto level = [](std::int16_t sample) { return float(sample) * (1.0f / 32768.0f); };
    std::size_t start = 0;
    while (start < mix.size() / 2 && mix[start * 2] == level(ramp[start % ramp.size()])) ++start;
    // A press's frame that a busy machine held up long enough finds the queue drained as far anyway.
    if (onTime)
        ASSERT_LT(start, queuedEnd) << "the press's sound was queued behind the quiet screen's whole lead";
    // As far ahead of what the device plays as a 60 Hz frame leaves the queue: its lead less the frame.
    // The front of the queue, in the mix's frames, is where the press's frame left it or further on.
    ASSERT_GE(pressEnd, ahead);
    EXPECT_LE(start, pressEnd - ahead + lead - std::size_t(AudioSystem::SAMPLE_RATE / 60))
        << "the press's sound starts further ahead of playback than on a moving screen";
    for (std::size_t at = 0; at < mix.size() / 2; ++at) {
        const float music = level(ramp[at % ramp.size()]);
        const float expected = at >= start && at < start + PRESS_FRAMES ? music + level(8192) : music;
        ASSERT_EQ(mix[at * 2], expected) << "frame " << at << " of the mix";
    }
    EXPECT_LE(audio.QueueOfDevice()->dryRuns, held) << "the device ran dry while the music played";
}

TEST(AudioClips, RejectBrokenWavFiles) {
    const std::vector<std::vector<unsigned char>> broken = {
        {},
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0xff, 0xff, 0xff, 0x7f},
    };
    for (const auto& bytes : broken) EXPECT_THROW(AudioClip::FromWavBytes("bad", bytes), std::runtime_error);
}

/// A mono WAV file at 8000 Hz holding the sample bytes, in the format (1 PCM, 3 float) and width given.
std::vector<unsigned char> Wav(int format, int bits, std::vector<unsigned char> data) {
    auto little = [](std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    std::vector<unsigned char> wav{'R', 'I', 'F', 'F'};
    little(wav, std::uint32_t(36 + data.size()), 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    little(wav, 16, 4);
    little(wav, std::uint32_t(format), 2);
    little(wav, 1, 2);
    little(wav, 8000, 4);
    little(wav, std::uint32_t(8000 * bits / 8), 4);
    little(wav, std::uint32_t(bits / 8), 2);
    little(wav, std::uint32_t(bits), 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    little(wav, std::uint32_t(data.size()), 4);
    wav.insert(wav.end(), data.begin(), data.end());
    return wav;
}

TEST(AudioClips, ReadEverySampleFormatToTheSameLevels) {
    // Half up, then a quarter down.
    const struct {
        const char* what;
        int format;
        int bits;
        std::vector<unsigned char> data;
    } cases[] = {
        {"8-bit", 1, 8, {192, 96}},
        {"16-bit", 1, 16, {0x00, 0x40, 0x00, 0xe0}},
        {"24-bit", 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xe0}},
        {"32-bit", 1, 32, {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xe0}},
        {"float", 3, 32, {0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x80, 0xbe}},
    };
    for (const auto& [what, format, bits, data] : cases) {
        const auto clip = AudioClip::FromWavBytes(what, Wav(format, bits, data));
        ASSERT_EQ(clip->Frames(), 2u) << what;
        EXPECT_EQ(clip->Sample(0, 0), 0.5f) << what;
        EXPECT_EQ(clip->Sample(1, 0), -0.25f) << what;
        EXPECT_EQ(clip->Sample(2, 0), 0.0f) << what << ": past the end";
    }
}

/// A 16-bit WAV file a little over the streaming size, with samples that differ all along.
std::vector<unsigned char> LongWav() {
    std::vector<unsigned char> data(std::size_t(AudioClip::STREAMED_BYTES) + 40'000);
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const auto value = std::uint16_t(i * 7919 + i / 2);
        data[i] = static_cast<unsigned char>(value);
        data[i + 1] = static_cast<unsigned char>(value >> 8);
    }
    return Wav(1, 16, data);
}

TEST(AudioClips, StreamALongFileFromDiskWithTheSamplesItWouldHoldInMemory) {
    // Stereo, a little over the streaming size, with samples that differ all along.
    auto bytes = LongWav();
    bytes[22] = 2;  // Two channels.
    const auto path = std::filesystem::temp_directory_path() / "corvel-streamed.wav";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto streamed = AudioClip::LoadWav(path);
    const auto held = AudioClip::FromWavBytes("held", bytes);
    ASSERT_TRUE(streamed->IsStreamed());
    EXPECT_FALSE(held->IsStreamed());
    ASSERT_EQ(streamed->Frames(), held->Frames());
    EXPECT_EQ(streamed->Channels(), 2);
    // Forwards across blocks, back to the start as a loop does, then past the end.
    const std::size_t last = held->Frames() - 1;
    for (const std::size_t frame :
         {std::size_t{0}, std::size_t{1}, std::size_t{16383}, std::size_t{16384}, std::size_t{100'000}, last,
          std::size_t{0}, std::size_t{50'000}, last, last + 1}) {
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ(streamed->Sample(frame, channel), held->Sample(frame, channel))
                << frame << "/" << channel;
    }
    std::filesystem::remove(path);
    EXPECT_EQ(streamed->Sample(200'000, 0), held->Sample(200'000, 0)) << "the open file reads on";

    const auto shortPath = std::filesystem::temp_directory_path() / "corvel-short.wav";
    const auto shortBytes = Wav(1, 16, {0x00, 0x40});
    std::ofstream(shortPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(shortBytes.data()), shortBytes.size());
    EXPECT_FALSE(AudioClip::LoadWav(shortPath)->IsStreamed());
    std::filesystem::remove(shortPath);
}

TEST(AudioClips, AStreamedClipMixesAsTheSameClipHeldInMemoryAtAnyPitch) {
    // Stereo, a little over the streaming size, so that the mix crosses blocks and loops back to the start.
    auto bytes = LongWav();
    bytes[22] = 2;  // Two channels, at the mix's own rate of 44100 Hz.
    bytes[24] = 0x44;
    bytes[25] = 0xac;
    const auto path = std::filesystem::temp_directory_path() / "corvel-streamed-mix.wav";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto mixOf = [](std::shared_ptr<AudioClip> clip, float pitch) {
        Application app{Application::Options{{}, 1, true}};
        std::vector<float> mix;
        AudioSystem::Of(app).SetCapture(&mix);
        auto& source = app.CreateNode("Speaker").AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        source.SetLoop(true);
        source.SetPitch(pitch);
        source.Play();
        for (int i = 0; i < 450; ++i) app.Step(0.02);  // Past the clip's six seconds and round again.
        return mix;
    };
    for (const float pitch : {1.0f, 0.75f, 1.3f}) {
        const auto streamed = mixOf(AudioClip::LoadWav(path), pitch);
        const auto held = mixOf(AudioClip::FromWavBytes("held", bytes), pitch);
        ASSERT_EQ(streamed.size(), held.size());
        EXPECT_TRUE(streamed == held) << "pitch " << pitch;
    }
    std::filesystem::remove(path);
}

TEST(AudioClips, ClipSamplesPastFullScaleAndSilenceNaN) {
    const AudioClip clip("loud", 8000, 1, std::vector<float>{3.0f, -3.0f, std::nanf(""), 0.25f});
    EXPECT_NEAR(clip.Sample(0, 0), 1.0f, 1e-4f);
    EXPECT_EQ(clip.Sample(1, 0), -1.0f);
    EXPECT_EQ(clip.Sample(2, 0), 0.0f);
    EXPECT_EQ(clip.Sample(3, 0), 0.25f);
}

}  // namespace
}  // namespace corvel::engine
