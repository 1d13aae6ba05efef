#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <span>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace corvel::engine {

/// The sound card through OpenAL: one streaming source fed with the mix. Absent when no device opens.
class AudioSystem::Device {
public:
    /// Opening the output can take a tenth of a second or more (longer still when there is no sound card
    /// and each driver is tried), so it runs on a worker thread; the rest is quick and runs on the main one.
    static std::unique_ptr<Device> Open() {
        ALCdevice* device = alcOpenDevice(nullptr);
        if (!device) return nullptr;
        // Only what the one stream of the mix needs: the mix's own rate, so that nothing is resampled where
        // the output can run at it; no effect sends, which nothing uses and which cost every voice the
        // library keeps; and no output limiter, since the mix is already held within full scale.
        const ALCint attributes[] = {
            ALC_FREQUENCY, SAMPLE_RATE, ALC_MAX_AUXILIARY_SENDS, 0, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
        ALCcontext* context = alcCreateContext(device, attributes);
        if (!context) {
            alcCloseDevice(device);
            return nullptr;
        }
        return std::unique_ptr<Device>(new Device(device, context));
    }

    /// Makes the device the one that plays; false when the platform refuses it.
    bool Begin() {
        if (!alcMakeContextCurrent(context)) return false;
        alGenSources(1, &source);
        free.resize(BUFFERS);
        alGenBuffers(BUFFERS, free.data());
        // The library mixes one period of the device at a time (1024 frames, 23 ms, unless set otherwise),
        // taking all of it from the queue before it plays any, and the game's loop hands over a 60 Hz frame's
        // mix at a time, each about 17 ms after the last and sometimes a frame later when one runs long. The
        // queue is kept that period and two frames ahead, about 57 ms: any less and an ordinary late frame is
        // a gap the player hears; any more only delays every sound.
        ALCint refresh = 0;
        alcGetIntegerv(device, ALC_REFRESH, 1, &refresh);
        const std::size_t period = refresh > 0 ? std::size_t(SAMPLE_RATE / refresh) : 1024;
        lead = period + 2 * std::size_t(SAMPLE_RATE / 60);
        begun = true;
        return true;
    }

    ~Device() {
        if (begun) {
            alSourceStop(source);
            alDeleteSources(1, &source);
            alDeleteBuffers(static_cast<ALsizei>(free.size()), free.data());
            for (const auto& queued : queue) alDeleteBuffers(1, &queued.buffer);
            alcMakeContextCurrent(nullptr);
        }
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    /// Queues a frame's stereo mix behind what the device has yet to play, so that the queue stays about a
    /// lead ahead of playback. When the device starts, or has run dry, it begins again a lead ahead, with
    /// silence before the mix; a frame's mix that would put the queue more than two leads ahead (after a
    /// stall, or where the device's clock runs slower than the frame's) loses its oldest part, which the
    /// device is already late for, rather than delay every sound after it. Never waits for the device.
    void Queue(std::span<const float> stereo) {
        const std::size_t frames = stereo.size() / 2;
        if (frames == 0) return;
        // The state before the reclaiming: asked after, a source that ran dry in between would still hold a
        // buffer it has played, and playing the source again would play that buffer again.
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        const bool playing = state == AL_PLAYING;
        if (!playing && started) ++dryRuns;
        Reclaim();
        std::size_t silence = 0;
        std::size_t skipped = 0;
        if (!playing) {
            if (frames >= lead)
                skipped = frames - lead;
            else
                silence = lead - frames;
        } else if (const std::size_t ahead = Ahead(); ahead + frames > 2 * lead) {
            skipped = frames - std::min(frames, lead > ahead ? lead - ahead : 0);
        }
        if (skipped == frames || free.empty()) return;  // Nothing the device needs yet, or no buffer for it.
        const ALuint target = free.back();
        free.pop_back();
        pcm.assign(silence * 2, 0);
        pcm.reserve((silence + frames - skipped) * 2);
        for (const float sample : stereo.subspan(skipped * 2)) {
            // Rounded half away from zero, as lround rounds, without a call for each sample: a float's sum
            // with a half is exact in double. What is no number is silence.
            const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
            pcm.push_back(
                scaled == scaled ? static_cast<std::int16_t>(double(scaled) + (scaled < 0 ? -0.5 : 0.5)) : 0);
        }
        alBufferData(target, AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), SAMPLE_RATE);
        alSourceQueueBuffers(source, 1, &target);
        queue.push_back({target, pcm.size() / 2});
        queuedFrames += pcm.size() / 2;
        if (!playing) alSourcePlay(source);
        started = true;
    }

    DeviceQueue Queued() {
        Reclaim();
        return {double(Ahead()) / SAMPLE_RATE, double(lead) / SAMPLE_RATE, dryRuns};
    }

private:
    struct QueuedBuffer {
        ALuint buffer;
        std::size_t frames;
    };

    Device(ALCdevice* device, ALCcontext* context) : device(device), context(context) {}

    void Reclaim() {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0 && !queue.empty(); --processed) {
            ALuint done = queue.front().buffer;  // Buffers leave the queue in the order they joined it.
            alSourceUnqueueBuffers(source, 1, &done);
            queuedFrames -= queue.front().frames;
            queue.pop_front();
            free.push_back(done);
        }
    }

    /// The frames queued that the device has yet to play.
    std::size_t Ahead() const {
        ALint offset = 0;  // From the start of the first buffer still queued.
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
        return queuedFrames - std::min(queuedFrames, std::size_t(std::max(offset, 0)));
    }

    /// The 60 Hz frames of two leads, the most that the queue is let reach, with the one playing and a spare.
    static constexpr int BUFFERS = 10;
    ALCdevice* device;
    ALCcontext* context;
    ALuint source = 0;
    std::vector<ALuint> free;
    std::deque<QueuedBuffer> queue;
    std::size_t queuedFrames = 0;
    std::size_t lead = 0;
    std::vector<std::int16_t> pcm;
    int dryRuns = 0;
    bool started = false;
    bool begun = false;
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
    const double frame =
        std::min<double>(Application::Current().Time().unscaledDeltaTime, Application::MAX_GAME_DELTA);
    owedFrames += frame * SAMPLE_RATE;
    const auto frames = static_cast<std::size_t>(owedFrames);
    owedFrames -= static_cast<double>(frames);
    if (frames == 0) return;
    if (!device && !opening.valid() && !capture) {
        Advance(frames);  // No one hears the mix: the sounds only keep their time.
        return;
    }
    Mix(frames, buffer);
    if (capture) capture->insert(capture->end(), buffer.begin(), buffer.end());
    // Until the device is open the mix goes unheard but keeps its pace, so that it plays on from where the
    // sounds have got to.
    TakeOpenedDevice(false);
    if (device) device->Queue(buffer);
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

void AudioSystem::Mix(std::size_t frames, std::vector<float>& out) {
    out.assign(frames * 2, 0.0f);
    for (auto& voice : voices) {
        auto source = voice.source.lock();
        if (!source || source->IsDestroyed()) {
            voice.clip.reset();
            continue;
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
        for (std::size_t i = 0; i < frames; ++i) {
            if (voice.delayFrames > 0) {
                --voice.delayFrames;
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
            const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
            const std::size_t next = index + 1 < clipFrames ? index + 1 : (loop ? 0 : index);
            // The two frames read straight where they lie together, as they mostly do.
            const std::size_t at = index * channels;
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
        }
    }
    std::erase_if(voices, [](const Voice& voice) { return !voice.clip; });
}

}  // namespace corvel::engine
