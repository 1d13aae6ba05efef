#pragma once

#include "NoteList.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace corvel::pack {

/// Mixed sound, one float buffer per channel, at full scale 1.
struct Sound {
    int sampleRate = 44100;
    std::vector<std::vector<float>> channels;

    size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
    /// The loudest sample and the root mean square over all channels, in dBFS.
    double PeakDb() const;
    double RmsDb() const;
};

/// Plays a score's notes with their instruments' waves and envelopes and mixes them (no reverb), then
/// scales the mix to the score's peak. A loop's tails wrap round to its start, so that its last sample
/// runs on into its first without a click.
Sound Synthesise(const Score& score, int sampleRate = 44100);

/// 16-bit PCM WAV, as a file's bytes or written to a file.
std::vector<uint8_t> EncodeWav(const Sound& sound);
void SaveWav(const Sound& sound, const std::filesystem::path& path);

}  // namespace corvel::pack
