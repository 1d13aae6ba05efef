#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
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
        begun = true;
        return true;
    }

    ~Device() {
        if (begun) {
            alSourceStop(source);
            alDeleteSources(1, &source);
            alDeleteBuffers(static_cast<ALsizei>(free.size()), free.data());
            for (ALuint queued : queuedBuffers) alDeleteBuffers(1, &queued);
            alcMakeContextCurrent(nullptr);
        }
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    void Queue(const std::vector<float>& stereo) {
        Reclaim();
        if (free.empty() || stereo.empty()) return;  // The device fell behind: drop this slice, never block.
        const ALuint target = free.back();
        free.pop_back();
        pcm.resize(stereo.size());
        for (std::size_t i = 0; i < stereo.size(); ++i) {
            // Rounded half away from zero, as lround rounds, without a call for each sample: a float's sum
            // with a half is exact in double. What is no number is silence.
            const float scaled = std::clamp(stereo[i], -1.0f, 1.0f) * 32767.0f;
            pcm[i] =
                scaled == scaled ? static_cast<std::int16_t>(double(scaled) + (scaled < 0 ? -0.5 : 0.5)) : 0;
        }
        alBufferData(target, AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), SAMPLE_RATE);
        alSourceQueueBuffers(source, 1, &target);
        queuedBuffers.push_back(target);
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(source);
    }

private:
    Device(ALCdevice* device, ALCcontext* context) : device(device), context(context) {}

    void Reclaim() {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint done = 0;
            alSourceUnqueueBuffers(source, 1, &done);
            queuedBuffers.erase(std::remove(queuedBuffers.begin(), queuedBuffers.end(), done),
                                queuedBuffers.end());
            free.push_back(done);
        }
    }

    static constexpr int BUFFERS = 8;
    ALCdevice* device;
    ALCcontext* context;
    ALuint source = 0;
    std::vector<ALuint> free;
    std::vector<ALuint> queuedBuffers;
    std::vector<std::int16_t> pcm;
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
