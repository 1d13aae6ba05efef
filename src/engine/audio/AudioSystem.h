#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Application.h"

namespace corvel::engine {

class AudioClip;
class AudioSource;

/// Mixes every playing voice once per frame, as much sound as the frame's unscaled time covers, and
/// hands it to the sound device, which opens in the background from the system's creation and plays it a
/// little behind, so that a frame that comes late is not a gap. With no
/// device the program runs silently and the mix still advances, so sources finish on time; tests can
/// capture the mix.
class AudioSystem final : public FrameSystem {
public:
    static constexpr int SAMPLE_RATE = 44100;

    AudioSystem();
    ~AudioSystem() override;

    /// The application's audio system, added on first use.
    static AudioSystem& Of(Application& app);

    /// Whether a sound device plays the mix; waits for the device to open.
    bool HasDevice();

    /// What the sound device has queued: how far its queue runs ahead of what it plays, the lead that it is
    /// kept near, and how often it ran dry since it started, each time a gap that a player hears.
    struct DeviceQueue {
        double aheadSeconds = 0;
        double leadSeconds = 0;
        int dryRuns = 0;
    };
    /// Nothing without a device; waits for the device to open.
    std::optional<DeviceQueue> QueueOfDevice();

    void StartMain(AudioSource& source, float delaySeconds);
    void StopMain(const AudioSource& source);
    void StartOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale);
    void StopAll(const AudioSource& source);
    bool IsPlayingMain(const AudioSource& source) const;

    /// Appends every mixed stereo frame (left, right) to the vector while it is set.
    void SetCapture(std::vector<float>* samples) { capture = samples; }

    void EndOfFrame() override;
    void Shutdown() override;

private:
    struct Voice {
        std::weak_ptr<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        double position = 0;
        std::int64_t delayFrames = 0;
        float volumeScale = 1;
        bool main = false;
        /// Started in this frame.
        bool fresh = false;
    };
    class Device;

    void Mix(std::size_t frames, std::vector<float>& out);
    /// Adds so many frames of one voice to the stereo mix; a voice that ends has its clip let go.
    void MixVoice(Voice& voice, std::size_t frames, float* out);
    /// Mixes the sounds started in this frame into what the device has queued beyond where a 60 Hz frame's
    /// lead would start them, so that the longer lead of a still screen does not delay them.
    void StartNewSoundsSooner();
    /// Moves every voice on as the mix would, without mixing.
    void Advance(std::size_t frames);
    /// Adopts the device once it has opened, or at once when asked to wait.
    void TakeOpenedDevice(bool wait);
    /// The frames to mix now, out of those the frame clock owes, for the mix to run that many more ahead
    /// of the clock.
    std::size_t KeepAheadFor(std::size_t frames, std::size_t extra);

    std::vector<Voice> voices;
    std::future<std::unique_ptr<Device>> opening;
    std::unique_ptr<Device> device;
    std::vector<float>* capture = nullptr;
    std::vector<float> buffer;
    std::vector<float> early;
    double owedFrames = 0;
    /// The frames mixed beyond what the frame clock owed, for a longer wait before the next frame.
    std::size_t mixedAhead = 0;
};

}  // namespace corvel::engine
