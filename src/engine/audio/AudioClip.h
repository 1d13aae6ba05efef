#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace corvel::engine {

/// A sound as interleaved 16-bit samples: as fine as the files we ship and half what floats would take.
/// Short sounds are held in memory. A long 16-bit file, such as a music loop of megabytes, is streamed:
/// it is read from its file a block at a time as the mix reaches it, and only two blocks are kept.
class AudioClip final : public Object {
public:
    /// Files with more sample data than this are streamed.
    static constexpr std::uint64_t STREAMED_BYTES = 1 << 20;

    /// Samples from -1 to 1; louder ones are clipped.
    AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples);
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    ~AudioClip() override;

    /// Reads a PCM or float WAV file; throws std::runtime_error with the reason when it cannot.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file);
    static std::shared_ptr<AudioClip> FromWavBytes(std::string name, const std::vector<unsigned char>& bytes);

    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    std::size_t Frames() const { return sampleCount / static_cast<std::size_t>(channels); }
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate); }
    /// The sample of a channel at a frame; 0 past the end.
    float Sample(std::size_t frame, int channel) const {
        const std::size_t index =
            frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel % channels);
        if (index >= sampleCount) return 0.0f;
        return float(stream ? StreamedSample(index) : samples[index]) * (1.0f / 32768.0f);
    }
    /// The samples from the index on (interleaved, as Sample counts them frame by frame) that lie together
    /// in memory: to the end of a clip in memory, or of the block of a streamed one; empty past the end.
    /// They hold until the clip is next read.
    std::span<const std::int16_t> RunFrom(std::size_t index) const;
    /// Whether the samples are read from the file as the mix needs them.
    bool IsStreamed() const { return stream != nullptr; }

private:
    struct Stream;
    AudioClip(std::string name, int sampleRate, int channels, std::unique_ptr<Stream> stream);
    std::int16_t StreamedSample(std::size_t index) const;

    int sampleRate;
    int channels;
    std::vector<std::int16_t> samples;
    std::size_t sampleCount = 0;
    std::unique_ptr<Stream> stream;
};

}  // namespace corvel::engine
