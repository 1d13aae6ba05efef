/*
 * Renders a score to samples and packs them as a WAV. Synthesise settles the sound's length, has
 * AddNote sum each note into one buffer of doubles per channel, then scales the mix to the score's
 * peak and narrows it to float. EncodeWav turns that Sound into bytes and SaveWav puts them on
 * disk. Synthesise and AddNote both work out a note's end from its length, the legato and the
 * release, so a change to one calls for the same change in the other.
 */
#include "Synth.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace corvel::pack {

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;
// Shorter attacks and releases than this click, whatever the note list asks for.
constexpr double SHORTEST_RAMP = 0.002;

double Oscillator(Wave wave, double phase) {
    if (wave == Wave::Sine) return std::sin(TWO_PI * phase);
    // Shifted a quarter turn so that, like the sine, it starts at zero and rises.
    const double turn = phase + 0.75 - std::floor(phase + 0.75);
    // Phase counts turns, not radians. The distance from mid-turn swings between 0.5 and 0, so
    // phase 0 gives turn 0.75 and level 0, phase 0.25 gives 1, and phase 0.75 gives -1.
    return 4 * std::abs(turn - 0.5) - 1;
}

/// The envelope's level `t` seconds into a note held for `held` seconds; zero once released.
double Envelope(const Instrument& instrument, double t, double held) {
    // The floor also keeps both ramps' divisions away from zero.
    const double attack = std::max(instrument.attack, SHORTEST_RAMP);
    const double release = std::max(instrument.release, SHORTEST_RAMP);
    // The level as if the note were still held. The release starts from its value at `held`, so a
    // note of 0.05 s with an attack of 0.1 s fades from 0.5, not from full level.
    auto holding = [&](double at) {
        if (at < attack) return at / attack;
        // An exponential fall that is 98 % of the way to the sustain level after `decay` seconds.
        const double fall = instrument.decay > 0 ? std::exp(-4 * (at - attack) / instrument.decay) : 0;
        return instrument.sustain + (1 - instrument.sustain) * fall;
    };
    if (t < held) return holding(t);
    const double after = t - held;
    if (after >= release) return 0;
    // Exponential, then pulled to exactly zero by a straight ramp so that the note ends in silence.
    return holding(held) * std::exp(-4 * after / release) * (1 - after / release);
}

void AddNote(const Score& score, const Note& note, int sampleRate, size_t loopFrames,
             std::vector<std::vector<double>>& mix) {
    const Instrument& instrument = score.instruments[note.instrument];
    const double held = note.length * instrument.legato * score.SecondsPerBeat();
    const double seconds = held + std::max(instrument.release, SHORTEST_RAMP);
    const auto first = static_cast<size_t>(std::llround(note.start * score.SecondsPerBeat() * sampleRate));
    const auto frames = static_cast<size_t>(std::ceil(seconds * sampleRate));
    // Constant-power panning keeps a voice equally loud wherever it stands.
    const double angle = (instrument.pan + 1) * std::numbers::pi / 4;
    // Pan -1 gives gains 1 and 0, pan 0 gives 0.707 on both sides; the squares add up to 1.
    const double gains[2] = {std::cos(angle), std::sin(angle)};
    const double spread = instrument.detune / 2;
    // Detune is in cents, 1200 to the octave, split evenly: 12 gives ratios of 0.9965 and 1.0035
    // about the written pitch.
    const double voices[2] = {std::pow(2.0, -spread / 1200), std::pow(2.0, spread / 1200)};
    const int copies = instrument.detune > 0 ? 2 : 1;
    double phases[2] = {0, 0.25};
    const double dropTime = std::max(instrument.decay, 0.01) / 4;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double cents = instrument.vibrato * std::sin(TWO_PI * instrument.vibratoRate * t);
        cents += instrument.drop * std::exp(-t / dropTime);
        const double frequency = note.frequency * std::pow(2.0, cents / 1200);
        double value = 0;
        for (int copy = 0; copy < copies; ++copy) {
            value += Oscillator(instrument.wave, phases[copy]);
            // The phase is summed step by step because vibrato and drop change the frequency from
            // sample to sample; frequency times time would make the pitch jump.
            phases[copy] += frequency * voices[copy] / sampleRate;
            phases[copy] -= std::floor(phases[copy]);
        }
        value *= Envelope(instrument, t, held) * instrument.gain * note.velocity / copies;
        size_t at = first + i;
        if (loopFrames > 0) {
            // A tail that passes the end is added at the start: with 1000 frames, frame 1030 lands
            // on 30.
            at %= loopFrames;
        } else if (at >= mix[0].size()) {
            break;
        }
        if (mix.size() == 1) {
            mix[0][at] += value;
        } else {
            mix[0][at] += value * gains[0];
            mix[1][at] += value * gains[1];
        }
    }
}

}  // namespace

double Sound::PeakDb() const {
    float peak = 0;
    for (const auto& channel : channels) {
        for (float sample : channel) peak = std::max(peak, std::abs(sample));
    }
    // The floor gives silence a level of -180 dB instead of minus infinity.
    return 20 * std::log10(std::max(peak, 1e-9f));
}

double Sound::RmsDb() const {
    double sum = 0;
    size_t count = 0;
    for (const auto& channel : channels) {
        for (float sample : channel) sum += static_cast<double>(sample) * sample;
        count += channel.size();
    }
    // A mean of squares is a power, hence 10 and not 20; 1e-18 puts the floor at the same -180 dB
    // as the peak's.
    return 10 * std::log10(std::max(sum / static_cast<double>(std::max<size_t>(count, 1)), 1e-18));
}

Sound Synthesise(const Score& score, int sampleRate) {
    double endSeconds = 0;
    for (const Note& note : score.notes) {
        const Instrument& instrument = score.instruments[note.instrument];
        endSeconds =
            std::max(endSeconds, (note.start + note.length * instrument.legato) * score.SecondsPerBeat() +
                                     std::max(instrument.release, SHORTEST_RAMP));
    }
    const double barSeconds = score.bars ? *score.bars * score.metre * score.SecondsPerBeat() : 0;
    // A loop or a score with bars lasts exactly its bars: 4 bars of 4 beats at 0.5 s make 8 s. A
    // loop without bars comes out as 0 s and is refused below.
    const double seconds = score.loop || score.bars ? barSeconds : endSeconds;
    const auto frames = static_cast<size_t>(std::llround(seconds * sampleRate));
    if (frames == 0 || seconds > 600)
        throw std::runtime_error(fmt::format("{}: a sound of {:g} s", score.where, seconds));

    std::vector<std::vector<double>> mix(static_cast<size_t>(score.channels),
                                         std::vector<double>(frames, 0.0));
    for (const Note& note : score.notes) AddNote(score, note, sampleRate, score.loop ? frames : 0, mix);

    double peak = 0;
    for (const auto& channel : mix) {
        for (double sample : channel) peak = std::max(peak, std::abs(sample));
    }
    // Also guards the division on the next line.
    if (peak <= 0) throw std::runtime_error(fmt::format("{}: the notes make no sound", score.where));
    const double scale = std::pow(10.0, score.peak / 20) / peak;

    Sound sound;
    sound.sampleRate = sampleRate;
    for (const auto& channel : mix) {
        std::vector<float>& out = sound.channels.emplace_back(frames);
        for (size_t i = 0; i < frames; ++i) out[i] = static_cast<float>(channel[i] * scale);
    }
    return sound;
}

std::vector<uint8_t> EncodeWav(const Sound& sound) {
    const auto channels = static_cast<uint16_t>(sound.channels.size());
    const size_t frames = sound.Frames();
    const uint64_t dataBytes = frames * channels * 2;
    if (channels == 0 || dataBytes > 0x7fffffff) throw std::runtime_error("a WAV file cannot hold the sound");
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto text = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    auto u32 = [&](uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    text("RIFF");
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36.
    u32(static_cast<uint32_t>(36 + dataBytes));
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(channels);
    u32(static_cast<uint32_t>(sound.sampleRate));
    u32(static_cast<uint32_t>(sound.sampleRate) * channels * 2);
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    text("data");
    u32(static_cast<uint32_t>(dataBytes));
    for (size_t i = 0; i < frames; ++i) {
        for (size_t c = 0; c < channels; ++c) {
            // Scaling by 32767 keeps both ends within 16 bits; an unclamped sample above 1 would
            // wrap round to the opposite sign.
            const float clamped = std::clamp(sound.channels[c][i], -1.0f, 1.0f);
            u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0f))));
        }
    }
    return out;
}

void SaveWav(const Sound& sound, const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = EncodeWav(sound);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(fmt::format("cannot write {}", path));
}

}  // namespace corvel::pack
