#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace corvel::engine {

/// A sound held in memory as interleaved 16-bit samples: as fine as the files we ship and half what floats
/// would take, which for a music loop is megabytes.
class AudioClip final : public Object {
public:
    /// Samples from -1 to 1; louder ones are clipped.
    AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples);
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    /// Reads a PCM or float WAV file; throws std::runtime_error with the reason when it cannot.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file);
    static std::shared_ptr<AudioClip> FromWavBytes(std::string name, const std::vector<unsigned char>& bytes);

    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate); }
    /// The sample of a channel at a frame; 0 past the end.
    float Sample(std::size_t frame, int channel) const {
        const std::size_t index =
            frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel % channels);
        return index < samples.size() ? float(samples[index]) * (1.0f / 32768.0f) : 0.0f;
    }

private:
    int sampleRate;
    int channels;
    std::vector<std::int16_t> samples;
};

}  // namespace corvel::engine
