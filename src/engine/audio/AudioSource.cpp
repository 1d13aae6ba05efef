/*
 * Holds a source's settings and passes its requests to the AudioSystem of the current application,
 * which keeps the voices. A voice takes its clip when it starts, but the mix reads volume, pitch,
 * pan, loop and mute from the source each time, so changes to those reach sounds already playing.
 * The source itself keeps no playback state.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

void AudioSourceSettings::Describe(Fields& fields) {
    fields.Optional("clip", clip);
    fields.Optional("output", outputAudioMixerGroup);
    fields.Optional("bypassEffects", bypassEffects);
    fields.Optional("bypassListenerEffects", bypassListenerEffects);
    fields.Optional("bypassReverbZones", bypassReverbZones);
    fields.Optional("dopplerLevel", dopplerLevel);
    fields.Optional("ignoreListenerPause", ignoreListenerPause);
    fields.Optional("ignoreListenerVolume", ignoreListenerVolume);
    fields.Optional("loop", loop);
    fields.Optional("maxDistance", maxDistance);
    fields.Optional("minDistance", minDistance);
    fields.Optional("mute", mute);
    fields.Optional("panStereo", panStereo);
    fields.Optional("pitch", pitch);
    fields.Optional("playOnAwake", playOnAwake);
    fields.Optional("priority", priority);
    fields.Optional("reverbZoneMix", reverbZoneMix);
    fields.Optional("rolloffMode", rolloffMode);
    fields.Optional("spatialBlend", spatialBlend);
    fields.Optional("spatialize", spatialize);
    fields.Optional("spatializePostEffects", spatializePostEffects);
    fields.Optional("spread", spread);
    fields.Optional("velocityUpdateMode", velocityUpdateMode);
    fields.Optional("volume", volume);
}

void AudioSource::Describe(Fields& fields) {
    Component::Describe(fields);
    settings.Describe(fields);
}

// Both fields must change together, as the Ref is what playback looks up and heldClip what keeps
// the clip alive. A voice already playing goes on with its old clip.
void AudioSource::SetClip(const std::shared_ptr<AudioClip>& clip) {
    settings.clip = Ref<AudioClip>(clip);
    settings.heldClip = clip;
}

void AudioSource::SetVolume(float value) {
    settings.volume = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::Play() {
    PlayDelayed(0);
}

// StartMain removes the earlier main voice, so playing again starts over. When this returns early,
// that voice plays on.
void AudioSource::PlayDelayed(float delaySeconds) {
    if (!IsActiveAndEnabled() || !settings.clip) return;
    AudioSystem::Of(Application::Current()).StartMain(*this, delaySeconds);
}

// One-shots already started play on; only StopAll removes them too.
void AudioSource::Stop() {
    if (Application::HasCurrent()) AudioSystem::Of(Application::Current()).StopMain(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!IsActiveAndEnabled() || !clip) return;
    AudioSystem::Of(Application::Current()).StartOneShot(*this, clip, volumeScale);
}

bool AudioSource::IsPlaying() const {
    return Application::HasCurrent() && AudioSystem::Of(Application::Current()).IsPlayingMain(*this);
}

void AudioSource::Awake() {
    // Play tests further that the source is active and has a clip.
    if (settings.playOnAwake && Enabled()) Play();
}

// The voices are removed rather than paused, so enabling the source again does not resume them.
void AudioSource::OnDisable() {
    if (Application::HasCurrent()) AudioSystem::Of(Application::Current()).StopAll(*this);
}

void AudioSource::OnDestroy() {
    OnDisable();
}

}  // namespace corvel::engine
