#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "foundation/scene/Singleton.h"

namespace corvel {

class AudioPlayer;

/// The mixer and its groups. Music plays on music, clicks on uiSFX, ability sounds on combatAbilitySFX.
struct AudioMixers {
    std::shared_ptr<engine::AudioMixer> master;
    engine::Ref<engine::AudioMixerGroup> ambience;
    engine::Ref<engine::AudioMixerGroup> combatSFX;
    engine::Ref<engine::AudioMixerGroup> uiSFX;
    engine::Ref<engine::AudioMixerGroup> music;
    engine::Ref<engine::AudioMixerGroup> combatAbilitySFX;

    /// The game's mixer: music, UI, combat (with the abilities under it) and ambience, each but the
    /// abilities with its own volume parameter.
    static AudioMixers MakeStandard();
};

/// The long-lived audio service: the mixer, the click sound, a pool of reusable sources, the live
/// players, and the two user volumes, which it stores in the preferences and hands to the mixer in
/// decibels.
class AudioManager final : public Singleton<AudioManager> {
public:
    static constexpr float DEFAULT_MUSIC_VOLUME = 0.8f;
    static constexpr float DEFAULT_SFX_VOLUME = 1.0f;
    /// The quietest volume: 20·log10 of it is −80 dB, where 0 would be minus infinity.
    static constexpr float MINIMUM_VOLUME = 0.0001f;
    static constexpr std::string_view CLICK_SOUND_PATH = "Audio/UI/ButtonClick";

    void Describe(engine::Fields& fields) override;

    float MusicVolume() const;
    void SetMusicVolume(float value);
    float SFXVolume() const;
    void SetSFXVolume(float value);

    /// A stopped, clip-less, enabled source with the default settings, from the pool when it has one.
    engine::AudioSource& ObtainAudioSource();
    void ReturnAudioSource(engine::AudioSource* source);
    void SterilizeAudioSource(engine::AudioSource& source);
    static void CopyValues(const engine::AudioSource& from, engine::AudioSource& to);
    engine::AudioSource& DefaultValueSource();

    void RegisterAudioPlayer(const std::shared_ptr<AudioPlayer>& player);
    /// Only a player that has already been disposed leaves the registry.
    void UnregisterAudioPlayer(const AudioPlayer& player);
    std::vector<std::shared_ptr<AudioPlayer>> AudioPlayers() const { return audioPlayers; }

    AudioMixers& Mixers() { return audioMixers; }
    const std::shared_ptr<engine::AudioClip>& DefaultClickSound() const { return defaultClickSound; }
    std::size_t PooledSourceCount() const { return audioSourcePool.size(); }

protected:
    void Awake() override;
    void Start() override;

private:
    static float Decibels(float volume);

    AudioMixers audioMixers;
    std::shared_ptr<engine::AudioClip> defaultClickSound;
    engine::Ref<engine::AudioSource> defaultValueSource;
    std::vector<engine::Ref<engine::AudioSource>> audioSourcePool;
    std::vector<engine::Ref<engine::AudioSource>> audioSourcesInUse;
    std::vector<std::shared_ptr<AudioPlayer>> audioPlayers;
    float musicVolume = DEFAULT_MUSIC_VOLUME;
    float sfxVolume = DEFAULT_SFX_VOLUME;
};

/// The standard click of nearly every button.
struct AudioUtil {
    static void PlayButtonClick();
};

/// Holds the scene's one audio listener.
class AudioListenerManager final : public Singleton<AudioListenerManager> {
public:
    engine::AudioListener* AudioListener() const { return audioListener.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<engine::AudioListener> audioListener;
};

}  // namespace corvel
