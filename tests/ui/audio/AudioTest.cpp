/*
 * Exercises the audio manager, its source pool and the music, one-shot and ability sound players
 * inside a real application that is stepped by hand. The fixture registers the audio types, takes
 * the shared manager and runs one frame before a test body starts. Fades and clean-up advance with
 * the frames a test steps, so the expected volumes follow from the number of frames and their
 * length. Volumes are checked twice where it matters: as the linear value the manager keeps and as
 * the decibels that reach the mixer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Application.h"
#include "support/StepUntil.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioPlayers.h"
#include "ui/audio/AudioTypes.h"

namespace corvel {
namespace {

// 8000 samples on one channel at 8000 a second make a clip of one second, all at the constant
// level 0.1.
std::shared_ptr<engine::AudioClip> Tone(std::string name) {
    return std::make_shared<engine::AudioClip>(std::move(name), 8000, 1, std::vector<float>(8000, 0.1f));
}

class Audio : public ::testing::Test {
protected:
    Audio()
        : app(engine::Application::Options{
              {std::filesystem::temp_directory_path() / "corvel-no-package"}, 5, true}) {
        // The types are registered and the manager is fetched before the first frame, so that this
        // frame already runs with both in place.
        RegisterAudioTypes(app);
        manager = AudioManager::Instance();
        app.Step(1.0 / 60);
    }
    // The result of GetFloat is dereferenced unchecked, so the name must be a parameter that the
    // master mixer has.
    float Parameter(std::string_view name) { return *manager->Mixers().master->GetFloat(name); }
    /// Exactly so many frames of a tenth of a second: the fades' pace is what these tests check.
    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) app.Step(seconds);
    }

    engine::Application app;
    AudioManager* manager = nullptr;
};

TEST_F(Audio, AFirstRunGivesTheMixerTheDefaultVolumes) {
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.8f);
    // Decibels are 20 * log10(volume): 0.8 gives about -1.9382, and a volume of 1 gives the 0
    // expected of the effects below.
    EXPECT_NEAR(Parameter("MusicVol"), -1.9382f, 1e-3f);
    for (auto name : {"UIVol", "CombatVol", "AmbienceVol"}) EXPECT_FLOAT_EQ(Parameter(name), 0) << name;
}

TEST_F(Audio, VolumesAreClampedToTheFloorAndOneAndEachTouchesOnlyItsParameters) {
    const struct {
        float asked, stored, decibels;
    } cases[] = {
        {0, 0.0001f, -80}, {1.5f, 1, 0}, {-2, 0.0001f, -80}, {0.1f, 0.1f, -20}, {0.5f, 0.5f, -6.0206f}};
    // The floor of 0.0001 keeps the logarithm finite: 20 * log10(0.0001) is -80, so both 0 and -2
    // end there, while 1.5 is cut to 1 and gives 0.
    for (const auto& [asked, stored, decibels] : cases) {
        manager->SetMusicVolume(0.8f);
        manager->SetSFXVolume(asked);
        EXPECT_FLOAT_EQ(manager->SFXVolume(), stored) << asked;
        for (auto name : {"UIVol", "CombatVol", "AmbienceVol"})
            EXPECT_NEAR(Parameter(name), decibels, 1e-3f) << name;
        EXPECT_NEAR(Parameter("MusicVol"), -1.9382f, 1e-3f) << "the effects volume leaves the music alone";
    }
    // The effects volume still stands at 0.5 from the last case, hence the -6.0206 that must
    // survive this change of the music.
    manager->SetMusicVolume(0);
    EXPECT_NEAR(Parameter("MusicVol"), -80, 1e-3f);
    EXPECT_FLOAT_EQ(Parameter("UIVol"), -6.0206f);
}

// Two sources are taken so that the address check means something: the returned one must come
// back, and the one still in use must not be handed out twice.
TEST_F(Audio, ThePoolHandsOutTheLastReturnedSourceCleaned) {
    auto& first = manager->ObtainAudioSource();
    auto& second = manager->ObtainAudioSource();
    first.SetClip(Tone("a"));
    first.SetPitch(2);
    first.SetLoop(true);
    manager->ReturnAudioSource(&first);
    auto& again = manager->ObtainAudioSource();
    EXPECT_EQ(&again, &first);
    EXPECT_NE(&again, &second);
    EXPECT_EQ(again.Clip(), nullptr);
    EXPECT_FLOAT_EQ(again.Settings().pitch, 1);
    EXPECT_FALSE(again.Settings().loop);
    EXPECT_TRUE(again.Enabled());
    // Returning null must be harmless; the test passes by getting past this call.
    manager->ReturnAudioSource(nullptr);
}

TEST_F(Audio, MusicFadesInWhileCurrentAndOutOnceReplacedThenGivesItsSourceBack) {
    auto a = Tone("a"), b = Tone("b");
    MusicAudioPlayer::Play(a);
    auto* first = MusicAudioPlayer::Current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Source()->Settings().outputAudioMixerGroup.Get(), manager->Mixers().music.Get());
    Frames(4);  // Four frames of a tenth of a second: the fade's pace is the point.
    EXPECT_NEAR(first->Source()->Volume(), 0.4f, 1e-4f) << "a tenth a frame from the frame after it began";
    MusicAudioPlayer::Play(a);
    EXPECT_EQ(MusicAudioPlayer::Current(), first) << "the same clip again changes nothing";

    // The reference is taken while the first player is still current, so the volume can be read
    // during the fade out without going through that player.
    engine::Ref<engine::AudioSource> firstSource(first->Source());
    MusicAudioPlayer::Play(b);
    EXPECT_EQ(MusicAudioPlayer::PlayingCount(), 2u);
    // Counted after the second track has taken its own source, so the one extra source later can
    // only be the first track's.
    const std::size_t pooled = manager->PooledSourceCount();
    // The fade out starts from the level reached, not from full volume: 0.4 less two tenths is
    // 0.2, and the next four frames carry it past zero.
    Frames(2);  // Two tenths into the fade out.
    EXPECT_NEAR(firstSource->Volume(), 0.2f, 1e-4f);
    Frames(4);  // Past the fade's end.
    EXPECT_EQ(MusicAudioPlayer::PlayingCount(), 1u);
    EXPECT_EQ(manager->PooledSourceCount(), pooled + 1);
    EXPECT_EQ(MusicAudioPlayer::Current()->Clip(), b);
    EXPECT_GT(MusicAudioPlayer::Current()->Source()->Volume(), 0.4f);
}

TEST_F(Audio, ATrackThatCannotBeReadStaysTheLatestAndIsNotAskedForAgain) {
    MusicAudioPlayer::MainTheme().LoadAndPlay();
    Frames(3);  // Frames in which an unreadable track would be read and played.
    EXPECT_EQ(MusicAudioPlayer::Current(), nullptr);
    MusicAudioPlayer::MainTheme().LoadAndPlay();
    Frames(3);  // Frames in which it would be asked for again.
    EXPECT_EQ(MusicAudioPlayer::Current(), nullptr);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(MusicAudioPlayer::StreamindAssetsURI().rfind("file://", 0), 0u);
}

TEST_F(Audio, OneShotsShareOnePlayerPerGroupAndNeedAGroup) {
    OneShotAudioPlayer::Play(Tone("click"), manager->Mixers().uiSFX.Get(), 1);
    OneShotAudioPlayer::Play(Tone("click"), manager->Mixers().uiSFX.Get(), 0.5f);
    OneShotAudioPlayer::Play(Tone("hit"), manager->Mixers().combatSFX.Get(), 1);
    // Three plays over two mixer groups leave two players, since the second click reuses the
    // player of its group.
    EXPECT_EQ(manager->AudioPlayers().size(), 2u);
    EXPECT_THROW(OneShotAudioPlayer::Play(Tone("x"), nullptr, 1), AudioPlayer::NullAudioMixerGroupException);

    auto player = manager->AudioPlayers().front();
    manager->UnregisterAudioPlayer(*player);
    EXPECT_EQ(manager->AudioPlayers().size(), 2u) << "a live player stays registered";
}

TEST_F(Audio, AbilitySoundsMakeOneTransientObjectPerTargetAndCleanThemUp) {
    auto& node = app.CreateNode("Effect");
    auto& effect = node.AddComponent<AbilitySoundEffect>();
    effect.SetClip(Tone("zap"));
    effect.Play(3);
    auto sounds = [&] {
        int count = 0;
        app.VisitAllNodes(engine::Search::ActiveOnly, [&](const engine::Node& visited) {
            // The comparison adds 1 for each match. The node named "Effect" does not contain the
            // text and so is not counted itself.
            count += visited.Name().find("AbilitySound") != std::string::npos;
            return true;
        });
        return count;
    };
    EXPECT_EQ(sounds(), 3);
    // The clip lasts one second, so the objects need a number of steps to disappear; waiting on
    // the count avoids fixing how many.
    EXPECT_TRUE(
        testing::StepUntil(app, [&] { return sounds() == 0; }, "the sounds to end", testing::STEP_WAIT, 0.1));
}

}  // namespace
}  // namespace corvel
