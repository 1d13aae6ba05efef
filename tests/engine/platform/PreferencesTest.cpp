#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
    explicit LogRecorder(LogLevel least = LogLevel::Warning)
        : sink([this, least](LogLevel level, std::string_view message) {
              if (level >= least) lines.emplace_back(message);
          }) {}
    std::vector<std::string> lines;
    ScopedLogSink sink;
};

TEST(Preferences, EveryWriteIsOnDiskForTheNextRunInAnOwnerOnlyFile) {
    TemporaryFolder folder;
    const auto file = folder / "preferences";
    const std::string awkward = std::string("line one\nline two\r\\x41 \t\x01\x7f é ") + '\0' + "end";
    {
        Preferences preferences(file);
        preferences.SetString("USERNAME", "ann");
        EXPECT_EQ(ModeOf(file), 0600u);
        EXPECT_EQ(Preferences(file).GetString("USERNAME"), "ann") << "flushed by the write itself";
        preferences.SetString("key with blanks\nand a line", awkward);
        preferences.SetString("EMPTY", "");
        preferences.SetInt("LOW", std::numeric_limits<std::int32_t>::min());
        preferences.SetInt("HIGH", std::numeric_limits<std::int32_t>::max());
        preferences.SetFloat("MUSIC_VOLUME", 0.8f);
        preferences.SetFloat("TINY", 1e-45f);
        preferences.SetFloat("NEGATIVE_ZERO", -0.0f);
        preferences.SetString("GONE", "x");
        preferences.DeleteKey("GONE");
    }
    const Preferences reread(file);
    EXPECT_EQ(reread.GetString("key with blanks\nand a line"), awkward);
    EXPECT_TRUE(reread.HasKey("EMPTY"));
    EXPECT_EQ(reread.GetString("EMPTY", "fallback"), "");
    EXPECT_EQ(reread.GetInt("LOW"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reread.GetInt("HIGH"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(reread.GetFloat("MUSIC_VOLUME"), 0.8f);
    EXPECT_EQ(reread.GetFloat("TINY"), 1e-45f);
    EXPECT_TRUE(std::signbit(reread.GetFloat("NEGATIVE_ZERO")));
    EXPECT_FALSE(reread.HasKey("GONE"));
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_FALSE(std::filesystem::exists(folder / "preferences.tmp"));
}

TEST(Preferences, AMissingKeyOrAValueOfAnotherTypeReadsAsTheFallback) {
    TemporaryFolder folder;
    Preferences preferences(folder / "preferences");
    preferences.SetInt("AGREED", 1);
    preferences.SetString("NAME", "7");
    EXPECT_EQ(preferences.GetString("AGREED", "no"), "no");
    EXPECT_EQ(preferences.GetFloat("AGREED", 0.5f), 0.5f);
    EXPECT_EQ(preferences.GetInt("NAME", -1), -1);
    EXPECT_EQ(preferences.GetFloat("MUSIC_VOLUME", 0.8f), 0.8f);
    EXPECT_EQ(preferences.GetString("MISSING"), "");
}

TEST(Preferences, ADamagedFileIsSetAsideWithAWarningAndTheStoreStartsEmpty) {
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {{"empty", ""},
                 {"not ours", "<xml/>\n"},
                 {"no header", "string A b\n"},
                 {"cut off", "corvel-preferences 1\nstring A b"},
                 {"bad escape", "corvel-preferences 1\nstring A b\\q\n"},
                 {"short escape", "corvel-preferences 1\nstring A b\\x4\n"},
                 {"bad number", "corvel-preferences 1\nint A 12x\n"},
                 {"too large a number", "corvel-preferences 1\nint A 99999999999\n"},
                 {"unknown type", "corvel-preferences 1\nbool A true\n"},
                 {"no value", "corvel-preferences 1\nstring A\n"},
                 {"binary", std::string("\xff\xfe\0\x01", 4)}};
    for (const auto& [name, contents] : cases) {
        TemporaryFolder folder;
        const auto file = folder / "preferences";
        WriteText(file, contents);
        LogRecorder log;
        Preferences preferences(file);
        EXPECT_FALSE(preferences.HasKey("A")) << name;
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_NE(log.lines[0].find("starting with empty preferences"), std::string::npos) << log.lines[0];
        EXPECT_EQ(ReadText(folder / "preferences.damaged"), contents) << name << ": the old file is kept";
        preferences.SetString("A", "fresh");
        EXPECT_EQ(Preferences(file).GetString("A"), "fresh") << name;
        EXPECT_EQ(ReadText(folder / "preferences.damaged"), contents) << name << ": and not overwritten";
    }
}

TEST(Preferences, TheWarningForADamagedFileNeverShowsItsContents) {
    TemporaryFolder folder;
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
    Preferences preferences(folder / "plain-file" / "preferences");
    preferences.SetString("A", "b");
    EXPECT_EQ(preferences.GetString("A"), "b");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Could not save the preferences"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace corvel::engine
