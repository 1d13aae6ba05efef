#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel {

/// Plays on a pooled source of the audio manager for as long as its lifetime routine runs, then gives
/// the source back.
class AudioPlayer : public engine::Object {
public:
    class NullAudioMixerGroupException : public std::invalid_argument {
    public:
        NullAudioMixerGroupException()
            : std::invalid_argument(
                  "needs a non null audioMixerGroup, all sounds should be controlled by an audioMixerGroup") {
        }
    };

    ~AudioPlayer() override = default;
    /// Ends the player; a second call does nothing.
    void Dispose();
    bool IsDisposed() const { return disposed; }
    engine::AudioSource* Source() const { return audioSource.Get(); }
    engine::AudioMixerGroup* AudioMixerGroup() const;

protected:
    /// Takes a pooled source and routes it to the group, which must exist.
    explicit AudioPlayer(engine::AudioMixerGroup* group);
    /// Registers the player and starts its lifetime; called once the player is shared-owned.
    static void Begin(const std::shared_ptr<AudioPlayer>& player);
    virtual engine::Task<> LifetimeRoutine() = 0;
    virtual void OnDispose() = 0;

private:
    static engine::Task<> Lifetime(std::shared_ptr<AudioPlayer> player);

    engine::Ref<engine::AudioSource> audioSource;
    bool disposed = false;
};

/// The background music: two looping tracks from the installed package, cross-faded when a scene asks
/// for the other one. Each former track fades out from where it was while the new one fades in.
class MusicAudioPlayer final : public AudioPlayer {
public:
    /// A track that loads its clip when first asked for, and again once the clip has been let go.
    class IAudioClipSource {
    public:
        virtual ~IAudioClipSource() = default;
        virtual void LoadAndPlay() = 0;
    };
    class URLAudioClipSource final : public IAudioClipSource,
                                     public std::enable_shared_from_this<URLAudioClipSource> {
    public:
        explicit URLAudioClipSource(std::string url) : url(std::move(url)) {}
        void LoadAndPlay() override;
        std::shared_ptr<engine::AudioClip> CachedAudioClip() const { return weakAudioClipReference.lock(); }
        const std::string& Url() const { return url; }

    private:
        static engine::Task<> Fetch(std::shared_ptr<URLAudioClipSource> source);

        std::string url;
        std::weak_ptr<engine::AudioClip> weakAudioClipReference;
    };

    static constexpr std::string_view MAIN_THEME_FILE = "Halvessa_theme_1_Loop.wav";
    static constexpr std::string_view BATTLE_MUSIC_FILE = "Brace Yourselves (Combat Theme).wav";

    static IAudioClipSource& MainTheme();
    static IAudioClipSource& BattleMusic();
    /// Makes the clip the audible music; nothing when it already is.
    static void Play(const std::shared_ptr<engine::AudioClip>& audioClip);
    /// Resumes or stops the audible track.
    static void Play();
    static void Stop();
    /// The installed package's content root as a URI.
    static std::string StreamindAssetsURI();

    static MusicAudioPlayer* Current();
    static std::size_t PlayingCount();
    const std::shared_ptr<engine::AudioClip>& Clip() const { return audioClip; }

    explicit MusicAudioPlayer(std::shared_ptr<engine::AudioClip> clip);

protected:
    engine::Task<> LifetimeRoutine() override;
    void OnDispose() override;

private:
    std::shared_ptr<engine::AudioClip> audioClip;
};

/// Short sounds on one source per mixer group; they overlap freely.
class OneShotAudioPlayer final : public AudioPlayer {
public:
    static void Play(const std::shared_ptr<engine::AudioClip>& clip, engine::AudioMixerGroup* audioMixerGroup,
                     float volumeScale);
    explicit OneShotAudioPlayer(engine::AudioMixerGroup* group) : AudioPlayer(group) {}

protected:
    engine::Task<> LifetimeRoutine() override;
    void OnDispose() override;
};

/// The sound of an ability effect, played once per target, slightly staggered and with varied pitch.
class AbilitySoundEffect final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    /// One sound per position, spread over a tenth of a second; each sounds at this object's place.
    void Play(std::size_t positions);
    static void SetupAudioSource(engine::AudioSource& audioSource);
    void SetClip(std::shared_ptr<engine::AudioClip> clip) { audioClip = std::move(clip); }
    void SetDelay(float seconds) { delay = seconds; }

private:
    static engine::Task<> PlayOnce(engine::Ref<AbilitySoundEffect> effect, float microDelay);

    std::shared_ptr<engine::AudioClip> audioClip;
    /// The clip that the effect's template names, from the effect's sound archive.
    engine::Ref<engine::AudioClip> templateClip;
    float delay = 0;
};

}  // namespace corvel
