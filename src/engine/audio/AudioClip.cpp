/*
 * Turns WAV files and raw samples into clips of interleaved 16-bit samples and hands them to the
 * mix. FromWavBytes and LoadWav both find the chunks with ReadLayout, then have CheckLayout refuse
 * what the decoding cannot handle. A clip in memory keeps its samples in a vector; a streamed one
 * leaves that empty and has a Stream, whose two blocks RunFrom and StreamedSample search before
 * Load fills one from the file. Reading a streamed clip therefore changes its blocks, even through
 * const methods.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>

#include "engine/core/Log.h"

namespace corvel::engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : sampleRate(sampleRate), channels(channels), samples(std::move(samples)) {
    sampleCount = this->samples.size();
    SetName(std::move(name));
    // Frames divides by the channels and Length by the rate. The streamed constructor has no such
    // test, as LoadWav calls it after CheckLayout.
    if (sampleRate <= 0 || channels <= 0)
        throw std::invalid_argument("a clip needs a sample rate and channels");
}

namespace {

std::int16_t ToSixteenBits(float value) {
    // std::clamp lets NaN through and lround has no defined result for it, so it becomes silence.
    if (std::isnan(value)) return 0;
    // The upper limit is one step below 1, as 32768 would not fit: 1.0 gives 32767, -1.0 gives
    // -32768 and 0.5 gives 16384.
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

struct WavLayout {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataSize = 0;
    bool hasData = false;
};

[[noreturn]] void Fail(const std::string& name, const std::string& why) {
    throw std::runtime_error(name + " is not a usable WAV file: " + why);
}

/// The format and the place of the samples in a WAV file of fileSize bytes, of which head holds the
/// first; chunks that start past the head are not seen.
WavLayout ReadLayout(std::span<const unsigned char> head, std::uint64_t fileSize, const std::string& name) {
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 ||
        std::memcmp(head.data() + 8, "WAVE", 4) != 0)
        Fail(name, "no RIFF/WAVE header");
    WavLayout layout;
    std::uint64_t at = 12;
    while (at + 8 <= head.size()) {
        const std::uint32_t size = Read32(&head[at + 4]);
        const std::uint64_t body = at + 8;
        // The body starts within the head, so the subtraction cannot wrap as long as fileSize is
        // at least the head's size.
        if (size > fileSize - body) Fail(name, "a chunk runs past the end");
        if (std::memcmp(&head[at], "fmt ", 4) == 0) {
            if (size < 16) Fail(name, "the format chunk is short");
            // The head ends inside the format chunk. Its fields stay unset, so CheckLayout fails
            // and LoadWav reads the whole file instead.
            if (body + 16 > head.size()) break;
            layout.format = Read16(&head[body]);
            layout.channels = Read16(&head[body + 2]);
            layout.rate = static_cast<int>(Read32(&head[body + 4]));
            layout.bits = Read16(&head[body + 14]);
            // Here the real format code is in the first two bytes of the sub-format, 24 bytes into
            // the chunk. Without them 0xFFFE stays, which CheckLayout refuses.
            if (layout.format == 0xFFFE && size >= 26 && body + 26 <= head.size())
                layout.format = Read16(&head[body + 24]);  // The extensible form.
        } else if (std::memcmp(&head[at], "data", 4) == 0) {
            layout.dataOffset = body;
            layout.dataSize = size;
            layout.hasData = true;
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: a body of 5
        // bytes at 20 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return layout;
}

void CheckLayout(const WavLayout& layout, const std::string& name) {
    if (!layout.hasData) Fail(name, "no data chunk");
    if (layout.channels < 1 || layout.channels > 8 || layout.rate < 1000 || layout.rate > 384000)
        Fail(name, "unsupported channels or rate");
    const bool pcm = layout.format == 1 &&
                     (layout.bits == 8 || layout.bits == 16 || layout.bits == 24 || layout.bits == 32);
    const bool ieee = layout.format == 3 && layout.bits == 32;
    if (!pcm && !ieee) Fail(name, "only PCM and 32-bit float samples are read");
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples)
    : AudioClip(std::move(name), sampleRate, channels, ToSixteenBits(samples)) {}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name,
                                                   const std::vector<unsigned char>& bytes) {
    const auto layout = ReadLayout(bytes, bytes.size(), name);
    CheckLayout(layout, name);
    const unsigned char* data = bytes.data() + layout.dataOffset;
    const bool ieee = layout.format == 3;
    const std::size_t width = static_cast<std::size_t>(layout.bits / 8);
    // CheckLayout has left only 8, 16, 24 or 32 bits, so the width is never zero. Bytes too few
    // for a last sample are dropped.
    const std::size_t count = layout.dataSize / width;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* s = data + i * width;
        if (ieee) {
            std::uint32_t raw = Read32(s);
            float value;
            std::memcpy(&value, &raw, sizeof value);
            samples[i] = ToSixteenBits(value);
        } else if (layout.bits == 8) {
            // Samples of 8 bits are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            samples[i] = static_cast<std::int16_t>((static_cast<int>(s[0]) - 128) * 256);
        } else {
            // The top sixteen bits of a wider sample, as it is stored little-endian.
            samples[i] = static_cast<std::int16_t>(Read16(s + width - 2));
        }
    }
    // An incomplete last frame is cut off: seven samples in stereo become six.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(layout.channels));
    return std::make_shared<AudioClip>(std::move(name), layout.rate, layout.channels, std::move(samples));
}

struct AudioClip::Stream {
    /// Samples in a block: 64 KB, a third of a second of stereo at 48 kHz.
    static constexpr std::size_t BLOCK = 32768;

    struct Block {
        std::size_t first = 0;
        std::vector<std::int16_t> samples;
    };

    std::filesystem::path path;
    std::uint64_t dataOffset = 0;
    std::size_t count = 0;
    std::ifstream file;
    std::array<Block, 2> blocks;
    std::size_t recent = 0;
    bool failed = false;

    /// Reads the block that holds the sample into the block used less recently. A file that can no
    /// longer be read plays silence, with one warning.
    const Block& Load(std::size_t index) {
        // A hit in RunFrom or StreamedSample also sets recent, so the block last read from
        // survives this load.
        recent = 1 - recent;
        auto& block = blocks[recent];
        // Rounds down to the start of a block: index 70000 gives 65536. The index must be below
        // count, or the subtraction below could wrap; Sample and RunFrom check that first.
        block.first = index / BLOCK * BLOCK;
        const std::size_t samples = std::min(BLOCK, count - block.first);
        std::vector<unsigned char> bytes(samples * 2);
        if (!file.is_open()) file.open(path, std::ios::binary);
        // Error flags left by an earlier failure would make this seek and read fail too. With them
        // cleared, each load tries the file again.
        file.clear();
        file.seekg(std::streamoff(dataOffset + block.first * 2));
        file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file) {
            if (!failed)
                Log::Warning("the sound {} can no longer be read; it plays on as silence", path.string());
            failed = true;
            // Whatever was partly read is dropped, but the block keeps its full length, so the
            // callers still find their index in it.
            bytes.assign(bytes.size(), 0);
        }
        block.samples.resize(samples);
        for (std::size_t i = 0; i < samples; ++i)
            block.samples[i] = static_cast<std::int16_t>(Read16(&bytes[i * 2]));
        return block;
    }
};

// The initialisers read stream->count from the parameter before it is moved from, which holds
// because sampleCount is declared before stream in the class.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::unique_ptr<Stream> stream)
    : sampleRate(sampleRate), channels(channels), sampleCount(stream->count), stream(std::move(stream)) {
    SetName(std::move(name));
}

// Defined here because destroying the unique_ptr needs the complete Stream.
AudioClip::~AudioClip() = default;

// A run of a streamed clip can end inside a frame: a block of 32768 samples holds 5461 frames of
// six channels and two samples more.
std::span<const std::int16_t> AudioClip::RunFrom(std::size_t index) const {
    if (index >= sampleCount) return {};
    if (!stream) return std::span(samples).subspan(index);
    for (std::size_t i = 0; i < stream->blocks.size(); ++i) {
        const auto& block = stream->blocks[i];
        if (index >= block.first && index - block.first < block.samples.size()) {
            stream->recent = i;
            return std::span(block.samples).subspan(index - block.first);
        }
    }
    const auto& block = stream->Load(index);
    return std::span(block.samples).subspan(index - block.first);
}

std::int16_t AudioClip::StreamedSample(std::size_t index) const {
    for (std::size_t i = 0; i < stream->blocks.size(); ++i) {
        const auto& block = stream->blocks[i];
        if (index >= block.first && index - block.first < block.samples.size()) {
            stream->recent = i;
            return block.samples[index - block.first];
        }
    }
    const auto& block = stream->Load(index);
    return block.samples[index - block.first];
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    const auto fileSize = static_cast<std::uint64_t>(in.tellg());
    auto name = file.stem().string();
    // The chunks before the samples are in the first few kilobytes; a long 16-bit file is read from there.
    std::vector<unsigned char> head(std::min<std::uint64_t>(fileSize, 64 * 1024));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    if (in) {
        // A data chunk that starts past the head fails here as well, so such a file is held in
        // memory whatever its length.
        try {
            const auto layout = ReadLayout(head, fileSize, name);
            CheckLayout(layout, name);
            // Load decodes two-byte samples only, so wider ones stay in memory however long they
            // are.
            if (layout.format == 1 && layout.bits == 16 && layout.dataSize > STREAMED_BYTES) {
                auto stream = std::make_unique<Stream>();
                stream->path = file;
                stream->dataOffset = layout.dataOffset;
                // Only whole frames count: 1048579 bytes hold 524289 samples, of which stereo
                // keeps 524288.
                stream->count = layout.dataSize / 2 - layout.dataSize / 2 % std::size_t(layout.channels);
                return std::shared_ptr<AudioClip>(
                    new AudioClip(std::move(name), layout.rate, layout.channels, std::move(stream)));
            }
        } catch (const std::runtime_error&) {
            // Read whole below, which names what is wrong with it.
        }
    }
    in.clear();
    in.seekg(0);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromWavBytes(std::move(name), bytes);
}

}  // namespace corvel::engine
