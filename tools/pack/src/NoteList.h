#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::pack {

enum class Wave { Sine, Triangle };

/// A voice of a note list: a waveform and the envelope and movement of every note it plays.
struct Instrument {
    std::string name;
    Wave wave = Wave::Sine;
    double attack = 0.01;  ///< seconds from silence to full
    double decay = 0.2;    ///< seconds to fall (nearly) to the sustain level
    double sustain = 0.7;  ///< level held while the note lasts, 0 to 1
    double release = 0.3;  ///< seconds from the note's end to silence
    double gain = 0.5;
    double pan = 0;          ///< -1 left to 1 right
    double detune = 0;       ///< cents between two slightly apart copies, for a wider sound
    double vibrato = 0;      ///< depth in cents
    double vibratoRate = 5;  ///< Hz
    double drop = 0;         ///< cents above the note that the pitch falls from over the decay: thumps, ticks
    double legato = 1;       ///< share of its written length that a note is held
};

struct Note {
    size_t instrument = 0;
    double start = 0;  ///< beats
    double length = 0;
    double frequency = 0;
    double velocity = 1;
};

/// A parsed note list: a piece of music or a sound effect, written as text in art/.
struct Score {
    std::string where;
    std::filesystem::path out;  ///< relative to the package
    double tempo = 120;
    int metre = 4;
    std::optional<int> bars;  ///< a fixed length; a loop needs one
    bool loop = false;
    double peak = -12;  ///< dBFS of the loudest sample
    int channels = 2;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;

    double SecondsPerBeat() const { return 60.0 / tempo; }
};

/// Reads a note list; every mistake is an error naming `where` and the line.
Score ParseNoteList(std::string_view text, std::string_view where);
/// The frequency of a pitch such as "A4" (440 Hz), "C#5" or "Bb2"; nullopt when it is not one.
std::optional<double> PitchFrequency(std::string_view pitch);

}  // namespace corvel::pack
