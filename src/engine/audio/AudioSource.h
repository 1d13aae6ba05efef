#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {

CORVEL_ENUM(AudioRolloffMode, std::int32_t, Logarithmic, Linear, Custom)
CORVEL_ENUM(AudioVelocityUpdateMode, std::int32_t, Auto, Fixed, Dynamic)

/// Everything a source can be set to. Positional settings are kept for the game's rules and copies;
/// the mixer plays every source as a plain stereo voice.
struct AudioSourceSettings {
    Ref<AudioClip> clip;
    /// Holds a clip given from code, as a source holds what it plays; scene files' clips live in the store.
    std::shared_ptr<AudioClip> heldClip;
    Ref<AudioMixerGroup> outputAudioMixerGroup;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    float dopplerLevel = 1;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    bool loop = false;
    float maxDistance = 500;
    float minDistance = 1;
    bool mute = false;
    float panStereo = 0;
    float pitch = 1;
    bool playOnAwake = true;
    int priority = 128;
    float reverbZoneMix = 1;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float spatialBlend = 0;
    bool spatialize = false;
    bool spatializePostEffects = false;
    float spread = 0;
    AudioVelocityUpdateMode velocityUpdateMode = AudioVelocityUpdateMode::Auto;
    float volume = 1;

    void Describe(Fields& fields);
};

/// Plays clips into a mixer group: one main voice (Play, PlayDelayed, Stop) and any number of
/// overlapping one-shots. Volume is kept between 0 and 1, as fades rely on.
class AudioSource final : public Component {
public:
    void Describe(Fields& fields) override;

    AudioSourceSettings& Settings() { return settings; }
    const AudioSourceSettings& Settings() const { return settings; }

    void SetClip(const std::shared_ptr<AudioClip>& clip);
    AudioClip* Clip() const { return settings.clip.Get(); }
    float Volume() const { return settings.volume; }
    void SetVolume(float value);
    void SetPitch(float value) { settings.pitch = value; }
    void SetLoop(bool value) { settings.loop = value; }
    void SetOutputGroup(AudioMixerGroup* group) {
        settings.outputAudioMixerGroup = Ref<AudioMixerGroup>(group);
    }

    void Play();
    /// Starts the main voice after a delay in seconds.
    void PlayDelayed(float delaySeconds);
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    /// Whether the main voice is playing or waiting to start.
    bool IsPlaying() const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSourceSettings settings;
};

/// Marks the ear of the scene; there is one.
class AudioListener final : public Component {};

}  // namespace corvel::engine
