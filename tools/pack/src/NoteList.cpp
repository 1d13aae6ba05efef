/*
 * Turns the text of a note list into a Score, one line at a time. ParseNoteList strips the
 * comment, splits the line into words and takes the first as a setting or as the name of an
 * instrument already declared; the other words of an instrument's line go through ReadStep, which
 * appends notes. Each instrument has its own cursor in beats that carries on from line to line, so
 * parts written one after another still play side by side. Rules that need the whole text are
 * checked at the end.
 */
#include "NoteList.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace corvel::pack {

namespace {

// Carries the source name and line number that go into every message about one line. It keeps a
// view of the name, not a copy, so it must not outlive that text.
class LineReader {
public:
    LineReader(std::string_view where, int line) : where(where), line(line) {}

    [[noreturn]] void Fail(std::string_view message) const {
        throw std::runtime_error(fmt::format("{}:{}: {}", where, line, message));
    }

    double Number(std::string_view text, std::string_view what) const {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up, so "1.5x" fails. from_chars would accept "inf" and
        // "nan", and a NaN would slip through both comparisons in Ranged, so they are refused
        // here.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
            Fail(fmt::format("{} \"{}\" is not a number", what, text));
        }
        return value;
    }

    double Ranged(std::string_view text, std::string_view what, double low, double high) const {
        const double value = Number(text, what);
        if (value < low || value > high) Fail(fmt::format("{} runs from {:g} to {:g}", what, low, high));
        return value;
    }

    /// A length in beats: "1", "0.5", "3/4".
    double Beats(std::string_view text) const {
        // The divisor is held to 1 or more before the division, so "3/0" fails by its range while
        // "3/4" gives 0.75.
        const size_t slash = text.find('/');
        const double value = slash == std::string_view::npos
                                 ? Number(text, "a length")
                                 : Number(text.substr(0, slash), "a length") /
                                       Ranged(text.substr(slash + 1), "a length's divisor", 1, 256);
        if (value <= 0 || value > 4096) Fail(fmt::format("the length \"{}\" must be above 0 beats", text));
        return value;
    }

private:
    std::string_view where;
    int line;
};

/// A comment begins with a '#' that starts a word; inside a word it is a sharp, as in "F#4".
size_t CommentStart(std::string_view line) {
    // In "lead F#4:1 # hook" the mark at index 6 follows an F and is passed over; the one at 11
    // follows a space and is returned.
    for (size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at + 1)) {
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') return at;
    }
    return line.size();
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        // Blanks at the end of the line leave `end` equal to `at`, and no empty word is added. The
        // words are views into the caller's line.
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The first word is the keyword and the second the name; the rest are settings in any order. A key
// left out keeps the default from Instrument, and a key given twice takes the later value.
Instrument ReadInstrument(const LineReader& reader, const std::vector<std::string_view>& words) {
    if (words.size() < 2) reader.Fail("an instrument needs a name");
    Instrument instrument;
    instrument.name = std::string(words[1]);
    for (size_t i = 2; i < words.size(); ++i) {
        const size_t equals = words[i].find('=');
        if (equals == std::string_view::npos) reader.Fail(fmt::format("\"{}\" is not key=value", words[i]));
        const std::string_view key = words[i].substr(0, equals), value = words[i].substr(equals + 1);
        if (key == "wave") {
            if (value == "sine") {
                instrument.wave = Wave::Sine;
            } else if (value == "triangle") {
                instrument.wave = Wave::Triangle;
            } else {
                reader.Fail(fmt::format("\"{}\" is not a wave: sine or triangle", value));
            }
        } else if (key == "attack") {
            instrument.attack = reader.Ranged(value, "attack", 0, 10);
        } else if (key == "decay") {
            instrument.decay = reader.Ranged(value, "decay", 0, 30);
        } else if (key == "sustain") {
            instrument.sustain = reader.Ranged(value, "sustain", 0, 1);
        } else if (key == "release") {
            instrument.release = reader.Ranged(value, "release", 0, 10);
        } else if (key == "gain") {
            instrument.gain = reader.Ranged(value, "gain", 0, 4);
        } else if (key == "pan") {
            instrument.pan = reader.Ranged(value, "pan", -1, 1);
        } else if (key == "detune") {
            instrument.detune = reader.Ranged(value, "detune", 0, 100);
        } else if (key == "vibrato") {
            instrument.vibrato = reader.Ranged(value, "vibrato", 0, 200);
        } else if (key == "rate") {
            instrument.vibratoRate = reader.Ranged(value, "rate", 0, 20);
        } else if (key == "drop") {
            instrument.drop = reader.Ranged(value, "drop", 0, 4800);
        } else if (key == "legato") {
            instrument.legato = reader.Ranged(value, "legato", 0.05, 1);
        } else {
            reader.Fail(fmt::format("an instrument has no \"{}\"", key));
        }
    }
    return instrument;
}

/// One step of a part: "|" (must fall on a bar line), "r:1" (a rest), "D4:1", "D3+A3:2@0.6".
void ReadStep(const LineReader& reader, std::string_view word, size_t instrument, double& cursor, int metre,
              std::vector<Note>& notes) {
    if (word == "|") {
        // In a metre of 4, beat 8 gives 2 and passes, while beat 7 gives 1.75 and fails. The
        // tolerance absorbs the rounding of summed lengths such as 1/3.
        const double bar = cursor / metre;
        if (std::abs(bar - std::round(bar)) > 1e-6) {
            reader.Fail(fmt::format("a bar line at beat {:g}, which is not the start of a bar", cursor));
        }
        return;
    }
    double velocity = 1;
    if (const size_t at = word.find('@'); at != std::string_view::npos) {
        velocity = reader.Ranged(word.substr(at + 1), "a velocity", 0, 1);
        word = word.substr(0, at);
    }
    const size_t colon = word.find(':');
    if (colon == std::string_view::npos) reader.Fail(fmt::format("\"{}\" needs a length, as in D4:1", word));
    const double length = reader.Beats(word.substr(colon + 1));
    const std::string_view pitches = word.substr(0, colon);
    // A rest adds no note but still moves the cursor on below.
    if (pitches != "r") {
        size_t from = 0;
        // The test allows `from` to equal the size so that a text ending in '+' yields one more,
        // empty pitch, which PitchFrequency refuses. For "D3+A3" `from` goes 0, 3, 6 and the loop
        // ends.
        while (from <= pitches.size()) {
            const size_t plus = std::min(pitches.find('+', from), pitches.size());
            const std::string_view pitch = pitches.substr(from, plus - from);
            const std::optional<double> frequency = PitchFrequency(pitch);
            if (!frequency) reader.Fail(fmt::format("\"{}\" is not a pitch (such as C4, F#3 or Bb5)", pitch));
            notes.push_back({instrument, cursor, length, *frequency, velocity});
            from = plus + 1;
        }
    }
    // The notes of a chord share one start, so the cursor moves once for the step and not once for
    // each note.
    cursor += length;
}

}  // namespace

// Counts semitones as MIDI note numbers, where A4 is 69, and goes from 440 Hz by twelfths of an
// octave. "C#5" is semitone 0 + 1 in octave 5, so 6 * 12 + 1 = 73, four steps above A4 and about
// 554.4 Hz.
std::optional<double> PitchFrequency(std::string_view pitch) {
    static constexpr int SEMITONES[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (pitch.size() < 2 || pitch[0] < 'A' || pitch[0] > 'G') return std::nullopt;
    int semitone = SEMITONES[pitch[0] - 'A'];
    size_t at = 1;
    if (pitch[at] == '#') {
        ++semitone, ++at;
    } else if (pitch[at] == 'b') {
        // The semitone may drop below zero and still come out right: "Cb4" is 60 - 1 = 59, the
        // same as B3.
        --semitone, ++at;
    }
    int octave = 0;
    // An accidental with nothing after it, as in "C#", leaves an empty range here, which
    // from_chars reports as an error.
    const auto [end, error] = std::from_chars(pitch.data() + at, pitch.data() + pitch.size(), octave);
    if (error != std::errc() || end != pitch.data() + pitch.size() || octave < 0 || octave > 9)
        return std::nullopt;
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Score ParseNoteList(std::string_view text, std::string_view where) {
    Score score;
    score.where = std::string(where);
    // The position each instrument has reached, in beats, at the same index as in
    // score.instruments; both lists must grow together.
    std::vector<double> cursors;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const LineReader reader(where, number);
        // The content and its words are views into `line`, which the next getline overwrites, so
        // whatever the score keeps is copied into its own strings and paths.
        const std::string_view content = std::string_view(line).substr(0, CommentStart(line));
        const std::vector<std::string_view> words = Words(content);
        if (words.empty()) continue;
        const std::string_view keyword = words[0];
        auto single = [&]() {
            if (words.size() != 2) reader.Fail(fmt::format("\"{}\" takes one value", keyword));
            return words[1];
        };
        if (keyword == "out") {
            // The rest of the line, so that a file name may hold spaces.
            const size_t from = content.find_first_not_of(" \t", content.find(keyword) + keyword.size());
            const size_t to = content.find_last_not_of(" \t\r");
            const std::filesystem::path out{std::string(content.substr(from, to + 1 - from))};
            // Normalising brings a climb hidden in the middle to the front: "a/../../b.wav"
            // becomes "../b.wav" and is refused.
            if (out.is_absolute() || out.lexically_normal().string().starts_with("..") ||
                out.extension() != ".wav") {
                reader.Fail("out names a .wav file inside the package");
            }
            score.out = out;
        } else if (keyword == "tempo") {
            score.tempo = reader.Ranged(single(), "the tempo", 20, 400);
        } else if (keyword == "metre") {
            score.metre = static_cast<int>(reader.Ranged(single(), "the metre", 1, 16));
        } else if (keyword == "bars") {
            score.bars = static_cast<int>(reader.Ranged(single(), "the number of bars", 1, 256));
        } else if (keyword == "loop") {
            if (words.size() != 1) reader.Fail("loop takes no value");
            score.loop = true;
        } else if (keyword == "peak") {
            score.peak = reader.Ranged(single(), "the peak", -60, -1);
        } else if (keyword == "channels") {
            score.channels = static_cast<int>(reader.Ranged(single(), "channels", 1, 2));
        } else if (keyword == "instrument") {
            Instrument instrument = ReadInstrument(reader, words);
            for (const Instrument& other : score.instruments) {
                if (other.name == instrument.name)
                    reader.Fail(fmt::format("\"{}\" is already an instrument", other.name));
            }
            if (!score.notes.empty()) reader.Fail("instruments come before the notes");
            score.instruments.push_back(std::move(instrument));
            cursors.push_back(0);
        } else {
            size_t index = 0;
            while (index < score.instruments.size() && score.instruments[index].name != keyword) ++index;
            if (index == score.instruments.size()) {
                reader.Fail(fmt::format("\"{}\" is neither a setting nor an instrument", keyword));
            }
            // Steps are checked against the metre and bars read so far, so those settings belong
            // above the notes.
            for (size_t i = 1; i < words.size(); ++i) {
                ReadStep(reader, words[i], index, cursors[index], score.metre, score.notes);
            }
            // Four bars in a metre of 4 end at beat 16: a part may reach exactly that beat or stop
            // short of it, and the small allowance forgives rounding.
            if (score.bars && cursors[index] > *score.bars * score.metre + 1e-9) {
                reader.Fail(fmt::format("\"{}\" runs to beat {:g}, past the end of bar {}", keyword,
                                        cursors[index], *score.bars));
            }
        }
    }
    // These mistakes have no line to name: "loop" may stand above "bars", for example, so the pair
    // can be judged only once all lines are read.
    auto fail = [&](std::string_view message) {
        throw std::runtime_error(fmt::format("{}: {}", where, message));
    };
    if (score.out.empty()) fail("no out file");
    if (score.notes.empty()) fail("no notes");
    if (score.loop && !score.bars) fail("a loop needs its length in bars");
    return score;
}

}  // namespace corvel::pack
