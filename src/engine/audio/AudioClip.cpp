#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace corvel::engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : sampleRate(sampleRate), channels(channels), samples(std::move(samples)) {
    SetName(std::move(name));
    if (sampleRate <= 0 || channels <= 0)
        throw std::invalid_argument("a clip needs a sample rate and channels");
}

namespace {

std::int16_t ToSixteenBits(float value) {
    if (std::isnan(value)) return 0;
    const float clipped = std::clamp(value, -1.0f, 32767.0f / 32768.0f);
    return static_cast<std::int16_t>(std::lround(clipped * 32768.0f));
}

std::vector<std::int16_t> ToSixteenBits(const std::vector<float>& samples) {
    std::vector<std::int16_t> converted(samples.size());
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](float value) { return ToSixteenBits(value); });
    return converted;
}

std::uint32_t Read32(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint16_t Read16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples)
    : AudioClip(std::move(name), sampleRate, channels, ToSixteenBits(samples)) {}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name,
                                                   const std::vector<unsigned char>& bytes) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        throw std::runtime_error(name + " is not a usable WAV file: " + why);
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("no RIFF/WAVE header");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Read32(&bytes[at + 4]);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) return fail("a chunk runs past the end");
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
            if (size < 16) return fail("the format chunk is short");
            format = Read16(&bytes[body]);
            channels = Read16(&bytes[body + 2]);
            rate = static_cast<int>(Read32(&bytes[body + 4]));
            bits = Read16(&bytes[body + 14]);
            if (format == 0xFFFE && size >= 26) format = Read16(&bytes[body + 24]);  // The extensible form.
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            data = &bytes[body];
            dataSize = size;
        }
        at = body + size + (size & 1);
    }
    if (!data) return fail("no data chunk");
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
        return fail("unsupported channels or rate");
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool ieee = format == 3 && bits == 32;
    if (!pcm && !ieee) return fail("only PCM and 32-bit float samples are read");
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    const std::size_t count = dataSize / width;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* s = data + i * width;
        if (ieee) {
            std::uint32_t raw = Read32(s);
            float value;
            std::memcpy(&value, &raw, sizeof value);
            samples[i] = ToSixteenBits(value);
        } else if (bits == 8) {
            samples[i] = static_cast<std::int16_t>((static_cast<int>(s[0]) - 128) * 256);
        } else {
            // The top sixteen bits of a wider sample, as it is stored little-endian.
            samples[i] = static_cast<std::int16_t>(Read16(s + width - 2));
        }
    }
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return std::make_shared<AudioClip>(std::move(name), rate, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromWavBytes(file.stem().string(), bytes);
}

}  // namespace corvel::engine
