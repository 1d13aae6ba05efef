#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>

#include "engine/audio/AudioSource.h"
#include "engine/core/FramePace.h"
#include "engine/core/Log.h"

namespace corvel::engine {

/// The sound card through SDL's audio queue: the device's own thread takes the mix from the queue a period
/// at a time. Absent when no device opens.
class AudioSystem::Device {
public:
    /// Starting the audio driver and opening the output can take a tenth of a second or more (longer still
    /// when there is no sound card and each driver is tried), so it runs on a worker thread; the rest is
    /// quick and runs on the main one. Only the audio driver is started here, not SDL's audio subsystem,
    /// whose count of users and event queue belong to the main thread.
    static std::unique_ptr<Device> Open() {
        // SDL keeps its error text for each thread, and frees it for its own threads only.
        struct ThreadEnd {
            ~ThreadEnd() { SDL_TLSCleanup(); }
        } threadEnd;
        if (SDL_AudioInit(nullptr) != 0) return nullptr;
        SDL_AudioSpec wanted{};
        wanted.freq = SAMPLE_RATE;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        // Whatever the output runs at, SDL converts the mix to it.
        SDL_AudioSpec given{};
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &given, 0);
        if (id == 0) {
            SDL_AudioQuit();
            return nullptr;
        }
        return std::unique_ptr<Device>(new Device(id, given.samples));
    }

    /// Starts the device playing; until the first mix arrives it plays silence.
    bool Begin() {
        lead = LeadFor(std::chrono::duration<double>(FramePace::FRAME).count());
        SDL_PauseAudioDevice(id, 0);
        return true;
    }

    /// How far ahead of playback the queue is kept when the next frame comes at most so many seconds after
    /// this one. The device takes one period at a time from the queue (1024 frames, 23 ms, unless the
    /// output asks for another), and the game's loop hands over a frame's mix at a time, sometimes a 60 Hz
    /// frame later than due when one runs long. So the queue holds that period, the time to the next frame
    /// and one frame more: about 57 ms at 60 frames a second, 73 ms while a still screen runs at 30 and
    /// 140 ms at 10. Any less and an ordinary late frame is a gap the player hears; any more would delay
    /// every sound, but one that starts while the queue runs further ahead than at 60 frames a second is
    /// mixed into it as far ahead as it would be then (RoomForNewSounds).
    std::size_t LeadFor(double nextFrameSeconds) const {
        return period + static_cast<std::size_t>(std::lround(nextFrameSeconds * SAMPLE_RATE)) +
               std::size_t(SAMPLE_RATE / 60);
    }

    ~Device() {
        SDL_CloseAudioDevice(id);
        SDL_AudioQuit();
    }

    /// Queues a frame's stereo mix behind what the device has yet to play, so that the queue stays about a
    /// lead ahead of playback: the one for the time to the next frame. When the device starts, or has run
    /// dry, it begins again that lead ahead, with silence before the mix; a frame's mix that would put the
    /// queue more than that lead and a 60 Hz frame's ahead (after a stall, or where the device's clock runs
    /// slower than the frame's) loses its oldest part, which the device is already late for, rather than
    /// delay every sound after it. Never waits for the device.
    void Queue(std::span<const float> stereo, double nextFrameSeconds) {
        const std::size_t frames = stereo.size() / 2;
        if (frames == 0) return;
        const std::size_t ahead = Ahead();
        const std::size_t wanted = LeadFor(nextFrameSeconds);
        const bool playing = ahead > 0;
        if (!playing && started) ++dryRuns;
        std::size_t silence = 0;
        std::size_t skipped = 0;
        if (!playing) {
            if (frames >= wanted)
                skipped = frames - wanted;
            else
                silence = wanted - frames;
        } else if (ahead + frames > wanted + lead) {
            skipped = frames - std::min(frames, wanted > ahead ? wanted - ahead : 0);
        }
        if (skipped == frames) return;  // Nothing the device needs yet.
        const auto mixed = stereo.subspan(skipped * 2);
        // Only what the device has yet to play is kept.
        queued.erase(queued.begin(), queued.end() - std::ptrdiff_t(std::min(queued.size(), ahead * 2)));
        queued.insert(queued.end(), silence * 2, 0.0f);
        queued.insert(queued.end(), mixed.begin(), mixed.end());
        Send(std::span(queued).last(silence * 2 + mixed.size()));
        started = true;
    }

    /// How many of the frames queued a sound that starts now is mixed into. None while the queue holds no
    /// more than a 60 Hz frame leaves in it: the sound then begins behind what is queued. Before a still
    /// screen's longer wait, which a press may end early, it holds more, and the sound begins as far ahead
    /// as a 60 Hz frame's lead leaves it, so that it sounds as soon as it would while the picture moves.
    std::size_t RoomForNewSounds() const {
        const std::size_t ahead = std::min(Ahead(), queued.size() / 2);
        const std::size_t soonest = lead - std::size_t(SAMPLE_RATE / 60);
        return ahead > soonest ? ahead - soonest : 0;
    }

    /// Adds a mix of new sounds to the last frames queued and queues those again. What the device has
    /// taken meanwhile is played as it was mixed.
    void AddToQueued(std::span<const float> stereo) {
        const std::size_t frames = stereo.size() / 2;
        if (frames == 0) return;
        SDL_LockAudioDevice(id);
        const std::size_t ahead = std::min(Ahead(), queued.size() / 2);
        const std::size_t added = std::min(frames, ahead);
        auto tail = std::span(queued).last(ahead * 2);
        auto into = tail.last(added * 2);
        const auto from = stereo.last(added * 2);
        for (std::size_t i = 0; i < into.size(); ++i) into[i] += from[i];
        SDL_ClearQueuedAudio(id);
        Send(tail);
        SDL_UnlockAudioDevice(id);
    }

    DeviceQueue Queued() const {
        return {double(Ahead()) / SAMPLE_RATE, double(lead) / SAMPLE_RATE, dryRuns};
    }

    /// The frames of mix to queue beyond the frame clock's, for the time to the next frame: what the lead
    /// for it holds more than the lead of a 60 Hz frame.
    std::size_t ExtraLeadFor(double nextFrameSeconds) const {
        const std::size_t wanted = LeadFor(nextFrameSeconds);
        return wanted > lead ? wanted - lead : 0;
    }

private:
    Device(SDL_AudioDeviceID id, std::size_t period) : id(id), period(period > 0 ? period : 1024) {}

    /// Hands stereo samples to the device's queue as 16-bit ones.
    void Send(std::span<const float> stereo) {
        pcm.resize(stereo.size());
        std::int16_t* to = pcm.data();
        // One pass with no call and no branch for each sample, which the compiler does several at a time.
        for (std::size_t i = 0; i < stereo.size(); ++i) {
            // Rounded half away from zero, as lround rounds: a float's sum with a half is exact in double.
            // What is no number is silence.
            const float scaled = std::clamp(stereo[i], -1.0f, 1.0f) * 32767.0f;
            to[i] =
                scaled == scaled ? static_cast<std::int16_t>(double(scaled) + (scaled < 0 ? -0.5 : 0.5)) : 0;
        }
        SDL_QueueAudio(id, pcm.data(), static_cast<Uint32>(pcm.size() * sizeof(std::int16_t)));
    }

    /// The frames queued that the device has yet to take.
    std::size_t Ahead() const { return SDL_GetQueuedAudioSize(id) / (2 * sizeof(std::int16_t)); }

    SDL_AudioDeviceID id;
    std::size_t period;
    std::size_t lead = 0;
    std::vector<std::int16_t> pcm;
    /// What was queued, as it was mixed, from what the device had yet to play when it was last handed more:
    /// new sounds are added to it.
    std::vector<float> queued;
    int dryRuns = 0;
    bool started = false;
};

AudioSystem::AudioSystem() : opening(std::async(std::launch::async, &Device::Open)) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::TakeOpenedDevice(bool wait) {
    if (!opening.valid()) return;
    if (!wait && opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    device = opening.get();
    if (device && !device->Begin()) device.reset();
    if (!device) Log::Info("No sound device: the game runs silently");
}

AudioSystem& AudioSystem::Of(Application& app) {
    if (auto* system = app.System<AudioSystem>()) return *system;
    auto made = std::make_shared<AudioSystem>();
    app.AddSystem(made);
    return *made;
}

bool AudioSystem::HasDevice() {
    TakeOpenedDevice(true);
    return device != nullptr;
}

std::optional<AudioSystem::DeviceQueue> AudioSystem::QueueOfDevice() {
    if (!HasDevice()) return std::nullopt;
    return device->Queued();
}

void AudioSystem::StartMain(AudioSource& source, float delaySeconds) {
    StopMain(source);
    auto clip = source.Settings().clip.Lock();
    if (!clip) return;
    Voice voice;
    voice.source = std::static_pointer_cast<AudioSource>(source.shared_from_this());
    voice.clip = std::move(clip);
    voice.delayFrames = static_cast<std::int64_t>(std::max(0.0f, delaySeconds) * SAMPLE_RATE);
    voice.main = true;
    voice.fresh = true;
    voices.push_back(std::move(voice));
}

void AudioSystem::StopMain(const AudioSource& source) {
    std::erase_if(voices,
                  [&](const Voice& voice) { return voice.main && voice.source.lock().get() == &source; });
}

void AudioSystem::StartOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                               float volumeScale) {
    Voice voice;
    voice.source = std::static_pointer_cast<AudioSource>(source.shared_from_this());
    voice.clip = clip;
    voice.volumeScale = volumeScale;
    voice.fresh = true;
    voices.push_back(std::move(voice));
}

void AudioSystem::StopAll(const AudioSource& source) {
    std::erase_if(voices, [&](const Voice& voice) { return voice.source.lock().get() == &source; });
}

bool AudioSystem::IsPlayingMain(const AudioSource& source) const {
    return std::any_of(voices.begin(), voices.end(), [&](const Voice& voice) {
        return voice.main && voice.source.lock().get() == &source;
    });
}

void AudioSystem::EndOfFrame() {
    // The mix is paced by the frame clock, so that a virtual clock gives the same sound every run.
    // After a stall the sounds go on from where they were, rather than catching up by the whole stall.
    auto& app = Application::Current();
    const double frame = std::min<double>(app.Time().unscaledDeltaTime, Application::MAX_GAME_DELTA);
    owedFrames += frame * SAMPLE_RATE;
    auto frames = static_cast<std::size_t>(owedFrames);
    owedFrames -= static_cast<double>(frames);
    if (!device && !opening.valid() && !capture) {
        for (auto& voice : voices) voice.fresh = false;
        if (frames > 0) Advance(frames);  // No one hears the mix: the sounds only keep their time.
        return;
    }
    // Until the device is open the mix goes unheard but keeps its pace, so that it plays on from where the
    // sounds have got to.
    TakeOpenedDevice(false);
    StartNewSoundsSooner();
    const auto* pace = app.FindService<FramePace>();
    const double nextFrame =
        std::chrono::duration<double>(pace ? pace->NextFrameWithin() : FramePace::FRAME).count();
    if (device) frames = KeepAheadFor(frames, device->ExtraLeadFor(nextFrame));
    if (frames == 0) return;
    Mix(frames, buffer);
    if (capture) capture->insert(capture->end(), buffer.begin(), buffer.end());
    if (device) device->Queue(buffer, nextFrame);
}

std::size_t AudioSystem::KeepAheadFor(std::size_t frames, std::size_t extra) {
    // Before a longer wait the mix runs that much further ahead at once; after it, the frames that follow
    // mix that much less, so that the sound plays on without a gap or a repeat and every sound after is
    // as little behind as before.
    if (extra >= mixedAhead) {
        frames += extra - mixedAhead;
        mixedAhead = extra;
    } else {
        const std::size_t less = std::min(frames, mixedAhead - extra);
        frames -= less;
        mixedAhead -= less;
    }
    return frames;
}

void AudioSystem::StartNewSoundsSooner() {
    const bool any =
        std::any_of(voices.begin(), voices.end(), [](const Voice& voice) { return voice.fresh; });
    if (!any) return;
    const std::size_t frames = device ? device->RoomForNewSounds() : 0;
    if (frames > 0) {
        early.assign(frames * 2, 0.0f);
        for (auto& voice : voices)
            if (voice.fresh) MixVoice(voice, frames, early.data());
        std::erase_if(voices, [](const Voice& voice) { return !voice.clip; });
        device->AddToQueued(early);
        if (capture && capture->size() >= early.size()) {
            const auto into = capture->end() - static_cast<std::ptrdiff_t>(early.size());
            std::transform(early.begin(), early.end(), into, into, std::plus<>());
        }
    }
    for (auto& voice : voices) voice.fresh = false;
}

void AudioSystem::Shutdown() {
    voices.clear();
    if (opening.valid()) opening.get();
    device.reset();
}

void AudioSystem::Advance(std::size_t frames) {
    for (auto& voice : voices) {
        auto source = voice.source.lock();
        if (!source || source->IsDestroyed()) {
            voice.clip.reset();
            continue;
        }
        auto left = static_cast<std::int64_t>(frames);
        const std::int64_t waited = std::min(voice.delayFrames, left);
        voice.delayFrames -= waited;
        left -= waited;
        if (left == 0) continue;
        const auto& settings = source->Settings();
        const double step =
            static_cast<double>(voice.clip->SampleRate()) / SAMPLE_RATE * std::max(0.01f, settings.pitch);
        const double length = static_cast<double>(voice.clip->Frames());
        // As the mix does: a voice ends, or loops, at the first sample that finds it past the end.
        const double last = voice.position + step * static_cast<double>(left - 1);
        const double next = voice.position + step * static_cast<double>(left);
        if (last < length)
            voice.position = next;
        else if (voice.main && settings.loop && length > 0)
            voice.position = std::fmod(next, length);
        else
            voice.clip.reset();
    }
    std::erase_if(voices, [](const Voice& voice) { return !voice.clip; });
}

namespace {

/// Adds whole frames of a clip to the stereo mix, each sample scaled as the interpolating mix scales one
/// that falls on a frame, in the same order of operations, so that both give the same bits.
void MixWholeFrames(const std::int16_t* samples, std::size_t count, std::size_t channels, float gain,
                    float left, float right, float* out) {
    if (channels == 2) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i * 2] += float(samples[i * 2]) * (1.0f / 32768.0f) * gain * left;
            out[i * 2 + 1] += float(samples[i * 2 + 1]) * (1.0f / 32768.0f) * gain * right;
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::int16_t* frame = samples + i * channels;
        out[i * 2] += float(frame[0]) * (1.0f / 32768.0f) * gain * left;
        out[i * 2 + 1] += float(frame[channels == 1 ? 0 : 1]) * (1.0f / 32768.0f) * gain * right;
    }
}

}  // namespace

void AudioSystem::Mix(std::size_t frames, std::vector<float>& out) {
    out.assign(frames * 2, 0.0f);
    for (auto& voice : voices) MixVoice(voice, frames, out.data());
    std::erase_if(voices, [](const Voice& voice) { return !voice.clip; });
}

void AudioSystem::MixVoice(Voice& voice, std::size_t frames, float* out) {
    if (!voice.clip) return;
    auto source = voice.source.lock();
    if (!source || source->IsDestroyed()) {
        voice.clip.reset();
        return;
    }
    const auto& settings = source->Settings();
    const AudioMixerGroup* group = settings.outputAudioMixerGroup.Get();
    const float gain =
        settings.mute ? 0.0f : settings.volume * voice.volumeScale * (group ? group->Gain() : 1.0f);
    const double step =
        static_cast<double>(voice.clip->SampleRate()) / SAMPLE_RATE * std::max(0.01f, settings.pitch);
    const AudioClip& clip = *voice.clip;
    const std::size_t clipFrames = clip.Frames();
    const double length = static_cast<double>(clipFrames);
    const bool loop = voice.main && settings.loop;
    const auto channels = static_cast<std::size_t>(clip.Channels());
    const float left = settings.panStereo > 0 ? 1.0f - settings.panStereo : 1.0f;
    const float right = settings.panStereo < 0 ? 1.0f + settings.panStereo : 1.0f;
    // The stretch of samples that the last frames were read from, asked for again only once the mix
    // leaves it: asking the clip for each frame cost more than the mixing.
    std::span<const std::int16_t> run;
    std::size_t runFirst = 0;
    for (std::size_t i = 0; i < frames;) {
        if (voice.delayFrames > 0) {
            const auto waited = std::min(static_cast<std::size_t>(voice.delayFrames), frames - i);
            voice.delayFrames -= static_cast<std::int64_t>(waited);
            i += waited;
            continue;
        }
        if (voice.position >= length) {
            if (!loop || length == 0) {
                voice.clip.reset();
                break;
            }
            voice.position = std::fmod(voice.position, length);
        }
        const auto index = static_cast<std::size_t>(voice.position);
        const std::size_t at = index * channels;
        // At the mix's own rate a voice that stands on a whole frame stays on whole frames: each is its
        // sample as it is, which is what the interpolation below gives with nothing between two samples.
        // So a stretch of them is scaled straight from where it lies, as far as it lies together.
        if (step == 1.0 && static_cast<double>(index) == voice.position) {
            if (at < runFirst || at + channels > runFirst + run.size()) {
                run = clip.RunFrom(at);
                runFirst = at;
            }
            const std::size_t count =
                std::min({frames - i, clipFrames - index, (runFirst + run.size() - at) / channels});
            if (count > 0) {
                MixWholeFrames(run.data() + (at - runFirst), count, channels, gain, left, right, out + i * 2);
                voice.position += static_cast<double>(count);
                i += count;
                continue;
            }
        }
        const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
        const std::size_t next = index + 1 < clipFrames ? index + 1 : (loop ? 0 : index);
        // The two frames read straight where they lie together, as they mostly do.
        const std::int16_t* pair = nullptr;
        if (next == index + 1) {
            if (at < runFirst || at + 2 * channels > runFirst + run.size()) {
                run = clip.RunFrom(at);
                runFirst = at;
            }
            if (at + 2 * channels <= runFirst + run.size()) pair = run.data() + (at - runFirst);
        }
        if (!pair) run = {};  // Reading sample by sample may load another block in its place.
        for (int channel = 0; channel < 2; ++channel) {
            const int from = channels == 1 ? 0 : channel;
            const float a = pair ? float(pair[from]) * (1.0f / 32768.0f) : clip.Sample(index, from);
            const float b = pair ? float(pair[channels + std::size_t(from)]) * (1.0f / 32768.0f)
                                 : clip.Sample(next, from);
            out[i * 2 + static_cast<std::size_t>(channel)] +=
                (a + (b - a) * fraction) * gain * (channel == 0 ? left : right);
        }
        voice.position += step;
        ++i;
    }
}

}  // namespace corvel::engine
