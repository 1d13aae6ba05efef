/*
 * Keeps the mixer, the user's volumes and a pool of audio sources for the sound players. A volume
 * is clamped, remembered, stored if preferences exist, and passed to the mixer in decibels.
 * Sources circulate between the pool and the players, and are reset to the values of one disabled
 * template source both when handed out and when returned. Awake fills in the mixer and click sound
 * before Start applies the volumes.
 */
#include "ui/audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "client/platform/SaveState.h"
#include "engine/core/Application.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Fields.h"
#include "engine/scene/ResourceStore.h"
#include "ui/audio/AudioPlayers.h"

namespace corvel {

namespace {

// Null when the platform services or their preferences are absent; the volumes then live only in
// the manager's own fields.
engine::Preferences* StoredPreferences() {
    auto* services = engine::Application::Current().FindService<engine::PlatformServices>();
    return services ? services->preferences.get() : nullptr;
}
}  // namespace

AudioMixers AudioMixers::MakeStandard() {
    AudioMixers mixers;
    mixers.master = std::make_shared<engine::AudioMixer>("Master");
    auto& music = mixers.master->AddGroup("Music", nullptr, "MusicVol");
    auto& ui = mixers.master->AddGroup("UI", nullptr, "UIVol");
    auto& combat = mixers.master->AddGroup("Combat", nullptr, "CombatVol");
    // This group has no volume parameter of its own. It sits under the combat group, so CombatVol
    // governs it too.
    auto& abilities = mixers.master->AddGroup("CombatAbility", &combat);
    auto& ambience = mixers.master->AddGroup("Ambience", nullptr, "AmbienceVol");
    mixers.music = engine::Ref<engine::AudioMixerGroup>(&music);
    mixers.uiSFX = engine::Ref<engine::AudioMixerGroup>(&ui);
    mixers.combatSFX = engine::Ref<engine::AudioMixerGroup>(&combat);
    mixers.combatAbilitySFX = engine::Ref<engine::AudioMixerGroup>(&abilities);
    mixers.ambience = engine::Ref<engine::AudioMixerGroup>(&ambience);
    return mixers;
}

void AudioManager::Describe(engine::Fields& fields) {
    Singleton::Describe(fields);
}

void AudioManager::Awake() {
    // A mixer or click sound that is already set is kept; only gaps are filled.
    if (!audioMixers.master) audioMixers = AudioMixers::MakeStandard();
    auto& resources = engine::Application::Current().Resources();
    if (!defaultClickSound) defaultClickSound = resources.Load<engine::AudioClip>(CLICK_SOUND_PATH);
}

void AudioManager::Start() {
    // The stored volumes reach the mixer, written back clamped.
    SetMusicVolume(MusicVolume());
    SetSFXVolume(SFXVolume());
}

float AudioManager::Decibels(float volume) {
    // A volume of 1 gives 0 dB, 0.1 gives −20 dB and 0.5 about −6 dB. The argument must be above
    // zero, which the setters ensure by clamping.
    return 20.0f * std::log10(volume);
}

float AudioManager::MusicVolume() const {
    return StoredPreferences() ? SaveState::MusicVolume() : musicVolume;
}

void AudioManager::SetMusicVolume(float value) {
    // A NaN from a broken preference counts as the floor.
    value = std::isnan(value) ? MINIMUM_VOLUME : std::clamp(value, MINIMUM_VOLUME, 1.0f);
    musicVolume = value;
    if (StoredPreferences()) SaveState::SetMusicVolume(value);
    if (audioMixers.master) audioMixers.master->SetFloat("MusicVol", Decibels(value));
}

float AudioManager::SFXVolume() const {
    return StoredPreferences() ? SaveState::SFXVolume() : sfxVolume;
}

void AudioManager::SetSFXVolume(float value) {
    // NaN is tested first because std::clamp would hand it back unchanged, its comparisons all
    // being false. Otherwise 1.7 becomes 1 and 0 becomes 0.0001.
    value = std::isnan(value) ? MINIMUM_VOLUME : std::clamp(value, MINIMUM_VOLUME, 1.0f);
    sfxVolume = value;
    if (StoredPreferences()) SaveState::SetSFXVolume(value);
    if (!audioMixers.master) return;
    // One user volume drives three groups, and through combat the abilities as well.
    for (const char* parameter : {"UIVol", "CombatVol", "AmbienceVol"})
        audioMixers.master->SetFloat(parameter, Decibels(value));
}

// Made on first use and kept disabled, as it only supplies the settings that CopyValues puts on
// other sources.
engine::AudioSource& AudioManager::DefaultValueSource() {
    if (auto* kept = defaultValueSource.Get()) return *kept;
    auto& source = Owner().AddComponent<engine::AudioSource>();
    source.Settings().playOnAwake = false;
    source.Stop();
    source.SetEnabled(false);
    defaultValueSource = engine::Ref<engine::AudioSource>(&source);
    return source;
}

engine::AudioSource& AudioManager::ObtainAudioSource() {
    engine::AudioSource* source = nullptr;
    // Pool entries are references whose source may have been destroyed meanwhile. Such entries are
    // dropped until a live one turns up or the pool is empty.
    while (!source && !audioSourcePool.empty()) {
        source = audioSourcePool.back().Get();
        audioSourcePool.pop_back();
    }
    if (!source) source = &Owner().AddComponent<engine::AudioSource>();
    SterilizeAudioSource(*source);
    audioSourcesInUse.emplace_back(source);
    // Needed after the reset, which copies the template's disabled state along with its settings.
    source->SetEnabled(true);
    return *source;
}

void AudioManager::ReturnAudioSource(engine::AudioSource* source) {
    // A null or destroyed source is ignored, so players may return whatever they still hold.
    if (!engine::Exists(source)) return;
    SterilizeAudioSource(*source);
    std::erase_if(audioSourcesInUse, [&](const auto& used) { return used.Raw() == source; });
    audioSourcePool.emplace_back(source);
}

void AudioManager::SterilizeAudioSource(engine::AudioSource& source) {
    // Stopping and dropping the clip come before the copy, which then replaces what the last user
    // left in the settings, such as loop, volume and output group.
    source.Stop();
    source.SetClip(nullptr);
    CopyValues(DefaultValueSource(), source);
}

void AudioManager::CopyValues(const engine::AudioSource& from, engine::AudioSource& to) {
    to.Settings() = from.Settings();
    to.SetEnabled(from.Enabled());
}

void AudioManager::RegisterAudioPlayer(const std::shared_ptr<AudioPlayer>& player) {
    if (std::ranges::find(audioPlayers, player) == audioPlayers.end()) audioPlayers.push_back(player);
}

void AudioManager::UnregisterAudioPlayer(const AudioPlayer& player) {
    // The registry shares ownership, so a player that is still running stays registered and alive;
    // AudioPlayer::Dispose sets its flag before it calls this.
    if (!player.IsDisposed()) return;
    std::erase_if(audioPlayers, [&](const auto& held) { return held.get() == &player; });
}

void AudioUtil::PlayButtonClick() {
    auto* manager = AudioManager::Instance();
    if (!manager) return;
    OneShotAudioPlayer::Play(manager->DefaultClickSound(), manager->Mixers().uiSFX.Get(), 1.0f);
}

void AudioListenerManager::Awake() {
    // A second instance destroys its whole object, not just this component, and leaves before
    // recording a listener.
    if (Instance() != this) {
        engine::Application::Current().Destroy(Owner());
        return;
    }
    audioListener = engine::Ref<engine::AudioListener>(GetComponent<engine::AudioListener>());
}

}  // namespace corvel
