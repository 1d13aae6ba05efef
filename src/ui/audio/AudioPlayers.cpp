/*
 * Plays music, one-shot effects and ability sounds. Music and one-shot players borrow a source
 * from the audio manager, run a coroutine once per frame, and give the source back when disposed.
 * Starting a new track makes its player the current one; the previous player notices this in its
 * own routine, fades out and ends, which gives a cross-fade. One-shots share one player per mixer
 * group, while each ability sound gets a scene object of its own that is removed after playing.
 */
#include "ui/audio/AudioPlayers.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/ResourceStore.h"
#include "foundation/async/AsyncUtil.h"
#include "foundation/scene/SceneExtensions.h"
#include "ui/audio/AudioManager.h"
#include "ui/templates/Transient.h"

namespace corvel {

using engine::Application;

// ---- Players ----

AudioPlayer::AudioPlayer(engine::AudioMixerGroup* group) {
    // Checked before a source is obtained, so a failed construction takes nothing from the pool.
    if (!engine::Exists(group)) throw NullAudioMixerGroupException();
    auto& source = AudioManager::Instance()->ObtainAudioSource();
    source.SetOutputGroup(group);
    source.SetEnabled(true);
    audioSource = engine::Ref<engine::AudioSource>(&source);
}

engine::AudioMixerGroup* AudioPlayer::AudioMixerGroup() const {
    auto* source = audioSource.Get();
    return source ? source->Settings().outputAudioMixerGroup.Get() : nullptr;
}

// Separate from the constructor because registration and the coroutine need a shared_ptr to the
// player, which does not exist until construction is over.
void AudioPlayer::Begin(const std::shared_ptr<AudioPlayer>& player) {
    AudioManager::Instance()->RegisterAudioPlayer(player);
    Lifetime(player);
}

engine::Task<> AudioPlayer::Lifetime(std::shared_ptr<AudioPlayer> player) {
    // The frame's wait lets the code that started the player finish first. The shared_ptr is
    // passed by value, so the coroutine keeps the player alive while suspended.
    co_await engine::NextFrame{};
    try {
        co_await player->LifetimeRoutine();
    } catch (const std::exception& error) {
        // A standard exception ends the routine but not the clean-up: it is logged and Dispose
        // below still returns the source.
        engine::Log::Error("an audio player failed: {}", error.what());
    }
    player->Dispose();
}

void AudioPlayer::Dispose() {
    if (disposed) return;
    // Set before anything else, so a nested call returns at once and UnregisterAudioPlayer, which
    // refuses undisposed players, accepts this one.
    disposed = true;
    OnDispose();
    if (AudioManager::InstanceExists()) AudioManager::Instance()->UnregisterAudioPlayer(*this);
    // Must come last, since the OnDispose overrides read Source() to hand it back to the pool.
    audioSource.Reset();
}

// ---- Music ----

namespace {
// The music state shared by all tracks. The field latest is the source last asked for and is only
// compared, never dereferenced; current is the player that fades in; musicPlaying also holds the
// players still fading out.
struct MusicState {
    std::shared_ptr<MusicAudioPlayer::URLAudioClipSource> mainTheme;
    std::shared_ptr<MusicAudioPlayer::URLAudioClipSource> battleMusic;
    const MusicAudioPlayer::IAudioClipSource* latest = nullptr;
    std::weak_ptr<MusicAudioPlayer> current;
    std::vector<std::shared_ptr<MusicAudioPlayer>> musicPlaying;
};

MusicState& Music() {
    auto& state = Application::Current().Service<MusicState>();
    // The two track sources are built on first use, so the resource folders must be known by then;
    // their addresses are not worked out again.
    if (!state.mainTheme) {
        const std::string root = MusicAudioPlayer::StreamindAssetsURI();
        auto join = [&](std::string_view file) { return (std::filesystem::path(root) / file).string(); };
        state.mainTheme =
            std::make_shared<MusicAudioPlayer::URLAudioClipSource>(join(MusicAudioPlayer::MAIN_THEME_FILE));
        state.battleMusic =
            std::make_shared<MusicAudioPlayer::URLAudioClipSource>(join(MusicAudioPlayer::BATTLE_MUSIC_FILE));
    }
    return state;
}
}  // namespace

MusicAudioPlayer::IAudioClipSource& MusicAudioPlayer::MainTheme() {
    return *Music().mainTheme;
}
MusicAudioPlayer::IAudioClipSource& MusicAudioPlayer::BattleMusic() {
    return *Music().battleMusic;
}

namespace {
/// A track named under the first package folder is looked for in each package folder in turn: the
/// built pictures and sounds sit in a folder of their own beside the scene files.
std::filesystem::path PackagedFile(const std::filesystem::path& file) {
    // With an error_code, a failed lookup counts as a missing file instead of throwing.
    std::error_code error;
    const auto& roots = Application::Current().Resources().Roots();
    if (roots.empty() || std::filesystem::exists(file, error)) return file;
    // With folders a and b, the file a/x.wav has the relative path x.wav, so b/x.wav is tried as
    // well. A file outside the first folder gives a path starting with .. and is returned
    // unchanged.
    const auto relative = file.lexically_relative(roots.front());
    if (relative.empty() || *relative.begin() == "..") return file;
    for (const auto& root : roots)
        if (std::filesystem::exists(root / relative, error)) return root / relative;
    return file;
}
}  // namespace

std::string MusicAudioPlayer::StreamindAssetsURI() {
    // The streamed tracks are made by the build, so they sit in the built package rather than in the first
    // of the folders that resources are read from.
    const auto& roots = Application::Current().Resources().Roots();
    std::string path = roots.empty() ? std::string(".") : roots.front().string();
    for (const auto& root : roots) {
        std::error_code error;
        if (std::filesystem::exists(root / MAIN_THEME_FILE, error)) {
            path = root.string();
            break;
        }
    }
    return path.find("://") != std::string::npos ? path : "file://" + path;
}

MusicAudioPlayer* MusicAudioPlayer::Current() {
    // The temporary shared_ptr ends here, so the result is a plain pointer that owns nothing and
    // may be null. Use it at once and do not store it.
    return Music().current.lock().get();
}

std::size_t MusicAudioPlayer::PlayingCount() {
    return Music().musicPlaying.size();
}

void MusicAudioPlayer::URLAudioClipSource::LoadAndPlay() {
    auto& state = Music();
    // Asking again for the track last requested does nothing, even while its file is still to be
    // read.
    if (state.latest == this) return;
    state.latest = this;
    if (auto clip = CachedAudioClip()) {
        MusicAudioPlayer::Play(clip);
        return;
    }
    Fetch(shared_from_this());
}

engine::Task<> MusicAudioPlayer::URLAudioClipSource::Fetch(std::shared_ptr<URLAudioClipSource> source) {
    // The tracks ship inside the package; only its own files are read, never a remote address.
    co_await engine::NextFrame{};
    constexpr std::string_view FILE_SCHEME = "file://";
    if (!source->url.starts_with(FILE_SCHEME)) co_return;
    std::shared_ptr<engine::AudioClip> clip;
    try {
        clip = engine::AudioClip::LoadWav(PackagedFile(source->url.substr(FILE_SCHEME.size())));
    } catch (const std::exception& error) {
        engine::Log::Warning("the music {} cannot be read: {}", source->url, error.what());
    }
    if (!clip) co_return;
    // The source holds the clip weakly, so the clip stays in memory only while something else,
    // such as its player, uses it. Once it is gone, a later request reads the file again.
    source->weakAudioClipReference = clip;
    // Another track may have been requested during the wait. If the battle music was asked for
    // right after the main theme, the theme's clip is loaded but not played.
    if (Music().latest == source.get()) MusicAudioPlayer::Play(clip);
}

MusicAudioPlayer::MusicAudioPlayer(std::shared_ptr<engine::AudioClip> clip)
    : AudioPlayer(AudioManager::Instance()->Mixers().music.Get()), audioClip(std::move(clip)) {
    Source()->SetClip(audioClip);
}

void MusicAudioPlayer::Play(const std::shared_ptr<engine::AudioClip>& audioClip) {
    auto& state = Music();
    // The track that is already current goes on without a restart or a second player.
    if (auto current = state.current.lock(); current && current->audioClip == audioClip) return;
    auto player = std::make_shared<MusicAudioPlayer>(audioClip);
    // Replacing current is what retires the previous player: its routine finds on its next pass
    // that it is no longer current and starts to fade.
    state.current = player;
    auto* source = player->Source();
    source->SetLoop(true);
    // Starts silent, because LifetimeRoutine raises the volume frame by frame.
    source->SetVolume(0);
    source->Play();
    state.musicPlaying.push_back(player);
    Begin(player);
}

void MusicAudioPlayer::Play() {
    if (auto* current = Current(); current && current->Source()) current->Source()->Play();
}

void MusicAudioPlayer::Stop() {
    if (auto* current = Current(); current && current->Source()) current->Source()->Stop();
}

engine::Task<> MusicAudioPlayer::LifetimeRoutine() {
    auto self = std::static_pointer_cast<MusicAudioPlayer>(shared_from_this());
    while (auto* source = self->Source()) {
        // The volume changes by the seconds elapsed, so a fade from 1 to 0 takes about a second at
        // any frame rate: at 50 frames a second each step is 0.02, over some 50 frames.
        const float step = Application::Current().Time().deltaTime;
        if (Music().current.lock() == self) {
            source->SetVolume(source->Volume() + step);
        } else {
            source->SetVolume(source->Volume() - step);
            // For float, min() is the smallest positive normal value, not the most negative one,
            // so this tests for practically zero. Returning lets Lifetime dispose of the player.
            if (source->Volume() <= std::numeric_limits<float>::min()) co_return;
        }
        co_await engine::NextFrame{};
    }
}

void MusicAudioPlayer::OnDispose() {
    auto& playing = Music().musicPlaying;
    std::erase_if(playing, [this](const auto& player) { return player.get() == this; });
    // The manager may already be gone at shutdown, and Instance() is used only after that check.
    if (AudioManager::InstanceExists()) AudioManager::Instance()->ReturnAudioSource(Source());
}

// ---- One-shots ----

namespace {
struct OneShotState {
    // One entry per mixer group, matched by the group's address. A disposed player is replaced
    // within its entry, so entries do not multiply.
    std::vector<std::pair<engine::Ref<engine::AudioMixerGroup>, std::shared_ptr<OneShotAudioPlayer>>>
        audioPlayerLookup;
};
}  // namespace

void OneShotAudioPlayer::Play(const std::shared_ptr<engine::AudioClip>& clip, engine::AudioMixerGroup* group,
                              float volumeScale) {
    if (!engine::Exists(group)) throw NullAudioMixerGroupException();
    auto& audioPlayerLookup = Application::Current().Service<OneShotState>().audioPlayerLookup;
    auto found = std::ranges::find_if(audioPlayerLookup,
                                      [&](const auto& entry) { return entry.first.Raw() == group; });
    if (found == audioPlayerLookup.end() || found->second->IsDisposed()) {
        auto player = std::make_shared<OneShotAudioPlayer>(group);
        Begin(player);
        if (found == audioPlayerLookup.end())
            audioPlayerLookup.emplace_back(engine::Ref<engine::AudioMixerGroup>(group), player);
        else
            found->second = player;
        // Searched again because emplace_back may have moved the vector's storage, leaving the
        // earlier iterator invalid.
        found = std::ranges::find_if(audioPlayerLookup,
                                     [&](const auto& entry) { return entry.first.Raw() == group; });
    }
    // A null clip plays nothing, though the group's player has been made by now.
    if (clip && found->second->Source()) found->second->Source()->PlayOneShot(clip, volumeScale);
}

engine::Task<> OneShotAudioPlayer::LifetimeRoutine() {
    // A group's player lives for the rest of the run.
    while (true) co_await engine::NextFrame{};
}

void OneShotAudioPlayer::OnDispose() {
    if (AudioManager::InstanceExists()) AudioManager::Instance()->ReturnAudioSource(Source());
}

// ---- Ability sounds ----

void AbilitySoundEffect::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("delay", delay);
    fields.Optional("audioClip", templateClip);
}

void AbilitySoundEffect::SetupAudioSource(engine::AudioSource& audioSource) {
    engine::AudioSourceSettings settings;
    settings.dopplerLevel = 0;
    settings.playOnAwake = false;
    settings.spatialBlend = 1;
    settings.spatialize = true;
    settings.spatializePostEffects = true;
    settings.velocityUpdateMode = engine::AudioVelocityUpdateMode::Dynamic;
    engine::AudioMixerGroup* group = nullptr;
    if (AudioManager::InstanceExists()) group = AudioManager::Instance()->Mixers().combatAbilitySFX.Get();
    settings.outputAudioMixerGroup = engine::Ref<engine::AudioMixerGroup>(group);
    // Without a mixer group the sound is muted, so it does not play past the volume settings.
    settings.volume = group ? 1.0f : 0.0f;
    // Both clip fields are carried over, since assigning the fresh settings below would otherwise
    // erase them.
    settings.clip = audioSource.Settings().clip;
    settings.heldClip = audioSource.Settings().heldClip;
    audioSource.Settings() = settings;
    audioSource.SetEnabled(true);
}

void AbilitySoundEffect::Play(std::size_t positions) {
    auto& random = Application::Current().Rng();
    // Staggers the copies over 0.1 seconds: three positions give a spread of 2 and offsets of 0,
    // 0.05 and 0.1, each plus up to 0.025 at random. Taking at least 2 avoids a division by zero
    // for one position and an unsigned wrap for none.
    const float spread = static_cast<float>(std::max<std::size_t>(positions, 2) - 1);
    for (std::size_t i = 0; i < positions; ++i) {
        const float microDelay = random.Range(0.0f, 0.025f) + static_cast<float>(i) / spread * 0.1f;
        PlayOnce(engine::Ref<AbilitySoundEffect>(this), microDelay);
    }
}

// The effect is read only before the first wait; afterwards the coroutine relies on its own
// references, so the sound can outlast the effect.
engine::Task<> AbilitySoundEffect::PlayOnce(engine::Ref<AbilitySoundEffect> effect, float microDelay) {
    auto& app = Application::Current();
    engine::Node& node = app.CreateNode("AbilitySound");
    engine::Ref<engine::Node> object(&node);
    auto& source = node.AddComponent<engine::AudioSource>();
    engine::Ref<engine::AudioSource> sourceRef(&source);
    TransientSceneObject::MarkAsTransient(effect.Get(), &node);
    node.SetWorldPosition(effect->Owner().WorldPosition());
    SetupAudioSource(source);
    // A clip in audioClip takes precedence over the one read from the scene data.
    if (effect->audioClip)
        source.SetClip(effect->audioClip);
    else
        source.Settings().clip = effect->templateClip;
    const float start = effect->delay + microDelay;
    // Play starts a sound at most 0.125 after the effect's delay, so waiting a full second past it
    // keeps the check for the end from running before the sound has begun.
    const float settle = effect->delay + 1;
    source.PlayDelayed(start);
    source.SetPitch(1 + app.Rng().Range(-0.1f, 0.1f));
    try {
        co_await AsyncUtil::Delay(
            settle, [] { return static_cast<float>(Application::Current().Time().scaledTime); });
        co_await AsyncUtil::WhenTrue([sourceRef] { return !sourceRef || !sourceRef->IsPlaying(); });
    } catch (...) {
    }
    // The object may have been destroyed during the wait, hence the test before disposing of it.
    if (object) SceneObjectExtensions::Dispose(*object);
}

}  // namespace corvel
