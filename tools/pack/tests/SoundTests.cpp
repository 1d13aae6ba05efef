/*
 * Follows a note list from text to sound file: pitch names become frequencies, ParseNoteList turns
 * the text into a Score counted in beats, Synthesise renders the Score into channels of float
 * samples, and SaveWav writes those out. Short lists written in the tests are compared with values
 * worked out by hand from their tempo, lengths and envelopes. The last test sends the .notes files
 * of the source tree through the same parser and synthesiser, so it depends on where that tree is
 * found.
 */
#include "NoteList.h"
#include "Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace corvel::pack {
namespace {

// The octave number belongs to the letter and the accidental shifts the pitch afterwards, so B#3
// is a semitone above B3 and equals C4. A malformed name gives an empty optional instead of a
// nearby pitch; that covers a missing octave, a lower-case letter and a second octave digit.
TEST(PitchFrequency, ReadsLettersAccidentalsAndOctaves) {
    const struct {
        const char* pitch;
        double hertz;
    } cases[] = {{"A4", 440.0},     {"A5", 880.0},     {"C4", 261.6256},  {"C#4", 277.1826},
                 {"Db4", 277.1826}, {"Bb2", 116.5409}, {"B#3", 261.6256}, {"E1", 41.2034}};
    for (const auto& [pitch, hertz] : cases) {
        ASSERT_TRUE(PitchFrequency(pitch).has_value()) << pitch;
        EXPECT_NEAR(*PitchFrequency(pitch), hertz, 1e-3) << pitch;
    }
    for (const char* wrong : {"", "H4", "A", "A#", "a4", "A10", "A4x", "Ax4"}) {
        EXPECT_FALSE(PitchFrequency(wrong).has_value()) << wrong;
    }
}

// Each instrument keeps its own cursor. For lead, C4 takes beats 0 to 1, the rest moves the cursor
// to 1.5, the chord lasts 2.5 beats and ends at 4, where the bar line falls, and the later lead
// line goes on from 4. Bass starts at 0 because lead's cursor does not move its own. A chord gives
// one note per pitch, a rest gives none, and notes stay in the order written.
TEST(NoteList, PlacesNotesChordsAndRestsOnEachInstrumentsOwnTimeline) {
    const Score score = ParseNoteList(
        "out a.wav   # the file\n"
        "tempo 90\n"
        "instrument lead wave=triangle gain=0.4\n"
        "instrument bass\n"
        "lead | C4:1 r:1/2 F#4+A4:5/2@0.5 |\n"
        "bass D2:2\n"
        "lead E4:1\n",
        "test.notes");
    EXPECT_EQ(score.out, "a.wav");
    EXPECT_DOUBLE_EQ(score.tempo, 90);
    ASSERT_EQ(score.instruments.size(), 2u);
    EXPECT_EQ(score.instruments[0].wave, Wave::Triangle);
    // The size is asserted because the loop below indexes five notes without checking.
    ASSERT_EQ(score.notes.size(), 5u);
    const struct {
        size_t instrument;
        double start, length, velocity;
    } expected[] = {{0, 0, 1, 1}, {0, 1.5, 2.5, 0.5}, {0, 1.5, 2.5, 0.5}, {1, 0, 2, 1}, {0, 4, 1, 1}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(score.notes[i].instrument, expected[i].instrument) << i;
        EXPECT_DOUBLE_EQ(score.notes[i].start, expected[i].start) << i;
        EXPECT_DOUBLE_EQ(score.notes[i].length, expected[i].length) << i;
        EXPECT_DOUBLE_EQ(score.notes[i].velocity, expected[i].velocity) << i;
    }
    EXPECT_NEAR(score.notes[1].frequency, 369.994, 1e-3);
    EXPECT_NEAR(score.notes[2].frequency, 440.0, 1e-9);
}

// A mistake on one line is reported with that line's number; one that concerns the whole list,
// such as a missing out file, carries just the name. The expected text is searched for inside the
// message, so the parser may add words around it.
TEST(NoteList, NamesTheLineOfEachMistake) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"out a.wav\ninstrument x\nx C4:1 | C4:1", "test.notes:3: a bar line at beat 1"},
        {"out a.wav\ninstrument x\ny C4:1", "test.notes:3: \"y\" is neither a setting nor an instrument"},
        {"out a.wav\ninstrument x\nx H4:1", "test.notes:3: \"H4\" is not a pitch"},
        {"out a.wav\ninstrument x\nx C4", "test.notes:3: \"C4\" needs a length"},
        {"out a.wav\ninstrument x\nx C4:0", "test.notes:3: the length \"0\" must be above 0 beats"},
        {"out a.wav\ninstrument x wave=saw", "test.notes:2: \"saw\" is not a wave"},
        {"out a.wav\ninstrument x sustain=2", "test.notes:2: sustain runs from 0 to 1"},
        {"out a.wav\nbars 1\ninstrument x\nx C4:3 D4:2",
         "test.notes:4: \"x\" runs to beat 5, past the end of bar 1"},
        {"out ../a.wav", "test.notes:1: out names a .wav file inside the package"},
        {"out a.wav\nloop\ninstrument x\nx C4:1", "test.notes: a loop needs its length in bars"},
        {"instrument x\nx C4:1", "test.notes: no out file"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ParseNoteList(text, "test.notes");
            ADD_FAILURE() << "no error for: " << text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(Synthesise, ScalesTheMixToThePeakAndEndsAOneShotInSilence) {
    const Score score = ParseNoteList(
        "out a.wav\ntempo 60\npeak -12\ninstrument x attack=0.01 decay=0.1 sustain=0.5 release=0.2\nx "
        "A4:0.3\n",
        "t");
    const Sound sound = Synthesise(score);
    EXPECT_NEAR(sound.PeakDb(), -12, 0.01);
    EXPECT_EQ(sound.Frames(), static_cast<size_t>(std::llround(0.5 * 44100)));
    EXPECT_LT(sound.RmsDb(), sound.PeakDb());
    for (const auto& channel : sound.channels) {
        EXPECT_EQ(channel.front(), 0.0f);
        EXPECT_LT(std::abs(channel.back()), 1e-4f);
    }
}

/// The largest step between neighbouring samples, including the one from the last back to the first.
float LargestStep(const std::vector<float>& samples, bool aroundTheEnd) {
    float largest = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    // The wrap-around step reads front and back, so the samples must not be empty when it is asked
    // for.
    if (aroundTheEnd) largest = std::max(largest, std::abs(samples.front() - samples.back()));
    return largest;
}

// At tempo 120 the single bar of four beats lasts 2 seconds, 88200 frames, and the release does
// not lengthen it. The pad sounds from second 1 to 2 and its one-second release folds back onto
// the first second.
TEST(Synthesise, WrapsALoopsTailsRoundToItsStartWithoutAClick) {
    // The pad is still sounding when the loop ends: its release must be heard at the start.
    const Score score = ParseNoteList(
        "out a.wav\ntempo 120\nbars 1\nloop\ninstrument pad attack=0.2 sustain=1 release=1\npad r:2 A3:2\n",
        "t");
    const Sound sound = Synthesise(score);
    ASSERT_EQ(sound.Frames(), 88200u);
    const std::vector<float>& left = sound.channels[0];
    // The list rests for the first second, so whatever is heard at these frames can only be the
    // release carried over from the end.
    EXPECT_GT(std::abs(left[100]) + std::abs(left[200]) + std::abs(left[300]), 0.01f);
    // A sine at 220 Hz moves at most 2*pi*220/44100 of its amplitude a sample; a click would move far more.
    const float amplitude = std::pow(10.0f, -12.0f / 20);
    // 2*pi*220/44100 is about 0.031, so 0.04 leaves a little room. The list sets no peak, and the
    // bound takes it to be -12 dB: an amplitude of about 0.25 and a largest step of about 0.01.
    EXPECT_LT(LargestStep(left, true), amplitude * 0.04f);
}

TEST(SaveWav, WritesA16BitPcmHeaderThatMatchesItsData) {
    const Score score = ParseNoteList("out a.wav\nchannels 1\ninstrument x\nx A4:0.25\n", "t");
    const Sound sound = Synthesise(score);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "corvel-pack-test.wav";
    SaveWav(sound, path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // Reads a little-endian number. The cast to unsigned char matters where char is signed: 44100
    // is stored as 44 AC 00 00 in hex, and AC would otherwise widen to a negative value and set
    // the upper bits.
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    // Asserted first, so that the fixed header offsets below lie inside the string. One channel of
    // 16-bit samples takes two bytes a frame after the 44-byte header.
    ASSERT_EQ(bytes.size(), 44 + sound.Frames() * 2);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out the 8 bytes of the tag and the size field itself.
    EXPECT_EQ(u32(4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(28), 44100u * 2);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(u32(40), sound.Frames() * 2);
}

/// The game's own note lists, music and ability effects: each plays, its loops close cleanly and every
/// sound is soft enough to leave on.
TEST(ArtSounds, AreSoftAndLoopCleanly) {
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    const std::filesystem::path art = std::filesystem::path(source ? source : ".") / "art";
    ASSERT_TRUE(std::filesystem::is_directory(art / "sound")) << art;
    ASSERT_TRUE(std::filesystem::is_directory(art / "effects")) << art;
    int checked = 0;
    std::vector<std::filesystem::directory_entry> files;
    for (const char* folder : {"sound", "effects"}) {
        for (const auto& entry : std::filesystem::directory_iterator(art / folder)) files.push_back(entry);
    }
    for (const auto& entry : files) {
        if (entry.path().extension() != ".notes") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const Score score = ParseNoteList(text.str(), entry.path().filename().string());
        const Sound sound = Synthesise(score);
        EXPECT_LE(sound.PeakDb(), -9.0) << entry.path();
        EXPECT_LE(sound.RmsDb(), -20.0) << entry.path();
        if (score.loop) {
            for (const auto& channel : sound.channels) {
                // The step across the seam is no larger than the music's own steps.
                const float inside = LargestStep(channel, false);
                // The bound comes from the sound itself, since a noisy or bright sound moves
                // further between samples than a soft one and a fixed limit would not suit both.
                EXPECT_LE(std::abs(channel.front() - channel.back()), inside) << entry.path();
            }
        }
        ++checked;
    }
    // Keeps the test from passing when the folders hold few or no note lists.
    EXPECT_GE(checked, 18);
}

}  // namespace
}  // namespace corvel::pack
