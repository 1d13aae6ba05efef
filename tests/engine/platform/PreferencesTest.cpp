/*
 * Checks the preferences store against real files: what a write leaves on disk, which entries
 * survive damage, and what the player and the log are told when something is lost or cannot be
 * saved. The pattern throughout is to prepare a file, open a Preferences on it, and often open a
 * second one on the same path to see what truly reached the disk. A LogRecorder counts the
 * messages of a test, and TakeUntoldTrouble gives a trouble once and then nothing.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "TemporaryFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace corvel::engine {
namespace {

using testing::ModeOf;
using testing::ReadText;
using testing::TemporaryFolder;
using testing::WriteText;

/// Collects what is logged at the given level and above.
struct LogRecorder {
    // The sink holds a pointer to this recorder, so the recorder has to stay where it was made.
    explicit LogRecorder(LogLevel least = LogLevel::Warning)
        : sink([this, least](LogLevel level, std::string_view message) {
              if (level >= least) lines.emplace_back(message);
          }) {}
    // Declared before the sink, so the list exists before the first message can arrive and
    // outlives the sink that fills it.
    std::vector<std::string> lines;
    ScopedLogSink sink;
};

TEST(Preferences, EveryWriteIsOnDiskForTheNextRunInAnOwnerOnlyFile) {
    TemporaryFolder folder;
    const auto file = folder / "preferences";
    // The zero is added as a character because a literal would end at it. The text "\x41" is a
    // backslash and three characters, and must not come back as "A".
    const std::string awkward = std::string("line one\nline two\r\\x41 \t\x01\x7f é ") + '\0' + "end";
    {
        Preferences preferences(file);
        preferences.SetString("USERNAME", "ann");
        EXPECT_EQ(ModeOf(file), 0600u);
        // The first object is still alive here, so the value cannot have been left to its
        // destructor to write.
        EXPECT_EQ(Preferences(file).GetString("USERNAME"), "ann") << "flushed by the write itself";
        preferences.SetString("key with blanks\nand a line", awkward);
        preferences.SetString("EMPTY", "");
        preferences.SetInt("LOW", std::numeric_limits<std::int32_t>::min());
        preferences.SetInt("HIGH", std::numeric_limits<std::int32_t>::max());
        preferences.SetFloat("MUSIC_VOLUME", 0.8f);
        // 1e-45f rounds to the smallest positive float, so a text form with too few digits or a
        // flush to zero would lose it.
        preferences.SetFloat("TINY", 1e-45f);
        preferences.SetFloat("NEGATIVE_ZERO", -0.0f);
        preferences.SetString("GONE", "x");
        preferences.DeleteKey("GONE");
    }
    const Preferences reread(file);
    EXPECT_EQ(reread.GetString("key with blanks\nand a line"), awkward);
    EXPECT_TRUE(reread.HasKey("EMPTY"));
    // A stored empty string is a value: the fallback is for missing keys.
    EXPECT_EQ(reread.GetString("EMPTY", "fallback"), "");
    EXPECT_EQ(reread.GetInt("LOW"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reread.GetInt("HIGH"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(reread.GetFloat("MUSIC_VOLUME"), 0.8f);
    EXPECT_EQ(reread.GetFloat("TINY"), 1e-45f);
    // -0 equals 0 in a comparison, so the sign bit is looked at instead.
    EXPECT_TRUE(std::signbit(reread.GetFloat("NEGATIVE_ZERO")));
    EXPECT_FALSE(reread.HasKey("GONE"));
    EXPECT_EQ(ModeOf(file), 0600u);
    // The temporary name used for writing must not be left behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "preferences.tmp"));
}

TEST(Preferences, SettingTheValueAlreadyStoredLeavesTheFileAsItIs) {
    TemporaryFolder folder;
    const auto file = folder / "preferences";
    Preferences preferences(file);
    preferences.SetFloat("MUSIC", 0.5f);
    preferences.SetFloat("ZERO", 0.0f);
    preferences.SetString("NAME", "ann");
    // A mark left in the file from outside stays until the preferences write it again.
    const auto mark = [&] { std::ofstream(file, std::ios::trunc) << "mark"; };
    // True as soon as the file holds anything but the mark, whatever the store wrote.
    const auto rewritten = [&] {
        std::ifstream in(file);
        return std::string{std::istreambuf_iterator<char>(in), {}} != "mark";
    };
    // The cases run in order on one store, so each starts from the values the earlier ones left:
    // 0.5 is the same float in the first and is replaced by 0.25 in the third.
    const struct {
        std::function<void()> set;
        bool written;
        const char* what;
    } cases[] = {
        {[&] { preferences.SetFloat("MUSIC", 0.5f); }, false, "the same float"},
        {[&] { preferences.SetString("NAME", "ann"); }, false, "the same text"},
        {[&] { preferences.SetFloat("MUSIC", 0.25f); }, true, "another float"},
        {[&] { preferences.SetFloat("ZERO", -0.0f); }, true, "-0 over 0, which reads back otherwise"},
        {[&] { preferences.SetInt("NAME", 1); }, true, "another type"},
    };
    for (const auto& [set, written, what] : cases) {
        mark();
        set();
        EXPECT_EQ(rewritten(), written) << what;
    }
    // The mark wiped the file before the last write, which changed NAME alone. Finding MUSIC and
    // ZERO here shows that a write puts down the whole store.
    const Preferences reread(file);
    EXPECT_EQ(reread.GetFloat("MUSIC"), 0.25f);
    EXPECT_TRUE(std::signbit(reread.GetFloat("ZERO")));
    EXPECT_EQ(reread.GetInt("NAME"), 1);
}

TEST(Preferences, AMissingKeyOrAValueOfAnotherTypeReadsAsTheFallback) {
    TemporaryFolder folder;
    Preferences preferences(folder / "preferences");
    preferences.SetInt("AGREED", 1);
    preferences.SetString("NAME", "7");
    // Types are not converted in either direction: the integer 1 is read neither as text nor as a
    // float, and the text "7" is not read as a number.
    EXPECT_EQ(preferences.GetString("AGREED", "no"), "no");
    EXPECT_EQ(preferences.GetFloat("AGREED", 0.5f), 0.5f);
    EXPECT_EQ(preferences.GetInt("NAME", -1), -1);
    EXPECT_EQ(preferences.GetFloat("MUSIC_VOLUME", 0.8f), 0.8f);
    EXPECT_EQ(preferences.GetString("MISSING"), "");
}

/// Writes a preferences file of these lines, each ended as the store ends them.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const auto line : lines) (text += line) += '\n';
    return text;
}

TEST(Preferences, ADamagedFileKeepsEveryEntryThatReadsWellAndTellsOnceThatSomeWereReset) {
    using Trouble = PreferencesTrouble;
    const std::string header = "corvel-preferences 1";
    const std::string music = "float MUSIC 0.25", sfx = "float SFX 0.5";
    // Each case damages a file, then names the keys among MUSIC, SFX and LOW that must survive and
    // the trouble to be told. In the oversized case 17 << 20 adds 17 MiB of filler after two good
    // entries, which are still kept. A file of another version loses nothing, so no trouble is
    // told, though it is logged and set aside like the rest.
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path& file)> damage;
        std::vector<std::string> kept;
        std::optional<Trouble> told;
    } cases[] = {
        {"a cut line",
         [&](auto& file) { WriteText(file, Lines({header, music}) + "float SFX 0."); },
         {"MUSIC"},
         Trouble::SomeReset},
        {"random bytes",
         [&](auto& file) {
             // The length 13 is given because the third byte is zero, at which a plain literal
             // would end.
             WriteText(file, Lines({header, music, std::string("\x93\xff\0\x01 \\x9 junk", 13), sfx}));
         },
         {"MUSIC", "SFX"},
         Trouble::SomeReset},
        {"one bad number",
         [&](auto& file) { WriteText(file, Lines({header, "float MUSIC 0.2.5", sfx})); },
         {"SFX"},
         Trouble::SomeReset},
        {"more than the store reads",
         [&](auto& file) { WriteText(file, Lines({header, music, sfx}) + std::string(17 << 20, 'x')); },
         {"MUSIC", "SFX"},
         Trouble::SomeReset},
        {"a folder in its place",
         [&](auto& file) {
             // With a file inside, the folder cannot be removed like an empty one; the check below
             // expects it under the damaged name.
             std::filesystem::create_directories(file);
             WriteText(file / "inside", "x");
         },
         {},
         Trouble::SomeReset},
        {"an empty file", [&](auto& file) { WriteText(file, ""); }, {}, Trouble::SomeReset},
        {"NaN and infinity",
         [&](auto& file) {
             // Number parsers commonly accept these words, so the store has to turn them down
             // itself. LOW shows that reading goes on after them.
             WriteText(file, Lines({header, "float MUSIC nan", "float SFX -inf", "int LOW 3"}));
         },
         {"LOW"},
         Trouble::SomeReset},
        {"another version",
         [&](auto& file) { WriteText(file, Lines({"corvel-preferences 7", music, sfx})); },
         {"MUSIC", "SFX"},
         std::nullopt},
        {"no header",
         [&](auto& file) { WriteText(file, Lines({music, "bool SFX true"})); },
         {"MUSIC"},
         Trouble::SomeReset},
    };
    for (const auto& [name, damage, kept, told] : cases) {
        SCOPED_TRACE(name);
        TemporaryFolder folder;
        const auto file = folder / "preferences";
        damage(file);
        // Made after the damage and before the store, so it hears what loading the file logs.
        LogRecorder log;
        Preferences preferences(file);
        for (const auto* key : {"MUSIC", "SFX", "LOW"}) {
            const bool expected = std::find(kept.begin(), kept.end(), key) != kept.end();
            EXPECT_EQ(preferences.HasKey(key), expected) << key;
        }
        if (preferences.HasKey("MUSIC")) EXPECT_EQ(preferences.GetFloat("MUSIC"), 0.25f);
        // One message per file, not per bad line: the case with nan and -inf has two bad lines and
        // still logs once.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("are kept, the old file is kept as"), std::string::npos) << log.lines[0];
        EXPECT_TRUE(std::filesystem::exists(folder / "preferences.damaged")) << "for a person to look at";
        EXPECT_EQ(preferences.TakeUntoldTrouble(), told);
        EXPECT_EQ(preferences.TakeUntoldTrouble(), std::nullopt) << "told once";

        // What was kept is written again, whole: the next run reads it without a fault.
        LogRecorder again;
        Preferences reread(file);
        EXPECT_TRUE(again.lines.empty()) << again.lines.front();
        EXPECT_EQ(reread.HasKey("MUSIC"), preferences.HasKey("MUSIC"));
        EXPECT_EQ(reread.TakeUntoldTrouble(), std::nullopt);
    }
}

TEST(Preferences, AReadOnlyFolderKeepsChangesForThisRunAndTellsOnceThatTheyCannotBeSaved) {
    TemporaryFolder folder;
    const auto file = folder / "preferences";
    // The temporary store writes 0.25 while the folder can still be written; that is the value the
    // disk keeps to the end.
    Preferences(file).SetFloat("MUSIC", 0.25f);
    // Without write permission no file can be created or renamed in the folder, while those in it
    // can still be read.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
    // The super-user writes through a folder's mode; a folder where the new file should go stops it too.
    if (::geteuid() == 0) std::filesystem::create_directories(folder / "preferences.tmp" / "in-the-way");
    LogRecorder log(LogLevel::Error);
    Preferences preferences(file);
    EXPECT_EQ(preferences.TakeUntoldTrouble(), std::nullopt) << "reading is fine";
    preferences.SetFloat("MUSIC", 0.5f);
    preferences.SetFloat("SFX", 0.75f);
    EXPECT_EQ(preferences.GetFloat("MUSIC"), 0.5f) << "kept for this run";
    // Two changes have failed by now, and they are told as a single trouble.
    EXPECT_EQ(preferences.TakeUntoldTrouble(), PreferencesTrouble::CannotSave);
    EXPECT_EQ(preferences.TakeUntoldTrouble(), std::nullopt);
    EXPECT_EQ(log.lines.size(), 1u) << "logged once, not at every change";
    // A new store sees the old 0.25, so the failed saves did not harm the file.
    EXPECT_EQ(Preferences(file).GetFloat("MUSIC"), 0.25f);
    // Without this the temporary folder could not be emptied, and its destructor would pass over
    // that silently.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0700));
}

TEST(Preferences, TheWarningForADamagedFileNeverShowsItsContents) {
    TemporaryFolder folder;
    // The entry ends in a lone backslash with nothing after it to escape, which makes the line
    // unreadable while its value is still in plain sight.
    WriteText(folder / "secrets",
              "corvel-preferences 1\nstring PASSWORD 5f4dcc3b5aa765d61d8327deb882cf99\\\n");
    LogRecorder log;
    Preferences secrets(folder / "secrets");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].find("5f4dcc3b"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("line 2"), std::string::npos) << log.lines[0];
}

TEST(Preferences, ALeftoverTemporaryFileDoesNotWidenTheMode) {
    TemporaryFolder folder;
    WriteText(folder / "preferences.tmp", "left by a crash");
    // Opening an existing file keeps its mode, so a store that merely reused this one and renamed
    // it would end up with 0644 preferences.
    std::filesystem::permissions(folder / "preferences.tmp", std::filesystem::perms(0644));
    Preferences preferences(folder / "preferences");
    preferences.SetString("A", "b");
    EXPECT_EQ(ModeOf(folder / "preferences"), 0600u);
    EXPECT_EQ(Preferences(folder / "preferences").GetString("A"), "b");
}

TEST(Preferences, AWriteThatCannotReachTheDiskIsLoggedAndKeptForThisRun) {
    TemporaryFolder folder;
    WriteText(folder / "plain-file", "");
    LogRecorder log(LogLevel::Error);
    // The parent is a plain file, so saving here fails for every user, the super-user included.
    Preferences preferences(folder / "plain-file" / "preferences");
    preferences.SetString("A", "b");
    EXPECT_EQ(preferences.GetString("A"), "b");
    // Loading from this path adds no error of its own; the one line comes from the write.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Could not save the preferences"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace corvel::engine
