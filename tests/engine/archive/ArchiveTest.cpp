/*
 * Packs small zip files in memory with ZipBuilder and opens them from bytes or from disk, checking
 * what Archive reads and the exact way it refuses the rest. Unsafe names, too many entries and
 * declared sizes over the limits are refused on opening; damage inside an entry's data shows only
 * on Read, so those tests do both steps within one ErrorOf call. Some tests change single bytes at
 * fixed offsets of the zip layout, so they depend on the builder writing headers without extra
 * fields.
 */
#include <gtest/gtest.h>

#include "../platform/TemporaryFolder.h"
#include "ZipBuilder.h"
#include "engine/archive/Archive.h"

#include <filesystem>

#include <fmt/format.h>

namespace corvel::engine {
namespace {

using testing::AsText;
using testing::ZipBuilder;

/// The message of the ArchiveError that the call throws; fails the test when it throws none.
template <class Call>
std::string ErrorOf(Call call) {
    try {
        call();
    } catch (const ArchiveError& error) {
        return error.what();
    }
    // The test goes on after this with an empty message, in which the callers' searches find
    // nothing. An exception of another type is not caught here.
    ADD_FAILURE() << "no ArchiveError";
    return {};
}

TEST(Archive, ListsAndReadsStoredAndDeflatedEntriesButNoFolders) {
    const std::string picture(5000, 'p');
    // A name ending in a slash is how a zip marks a folder, so four entries are added and three
    // are listed, in the order they were added.
    const auto bytes = ZipBuilder()
                           .Add("Prefab/", "", ZipBuilder::Method::Store)
                           .Add("Prefab/Wolf.xml", "<Template/>")
                           .Add("Wolf.png", picture, ZipBuilder::Method::Store)
                           .Add("empty.txt", "")
                           .Bytes();
    const auto archive = Archive::FromBytes("monster_wolf", bytes);
    ASSERT_EQ(archive->Entries().size(), 3u);
    EXPECT_EQ(archive->Entries()[0].name, "Prefab/Wolf.xml");
    EXPECT_EQ(archive->Entries()[1].name, "Wolf.png");
    EXPECT_EQ(archive->Entries()[1].size, 5000u);
    EXPECT_TRUE(archive->Contains("Wolf.png"));
    EXPECT_FALSE(archive->Contains("Prefab"));
    EXPECT_FALSE(archive->Contains("wolf.png")) << "names are compared exactly";
    EXPECT_EQ(AsText(archive->Read("Prefab/Wolf.xml")), "<Template/>");
    EXPECT_EQ(AsText(archive->Read("Wolf.png")), picture);
    EXPECT_EQ(AsText(archive->Read("empty.txt")), "");
    EXPECT_EQ(ErrorOf([&] { archive->Read("Bear.png"); }),
              "Archive \"monster_wolf\" holds no entry \"Bear.png\"");
}

TEST(Archive, RefusesAnArchiveWithAnEntryNameThatCouldLeaveItsFolder) {
    const std::vector<std::string> unsafe = {"../x", "/etc/passwd", "a/../../b", "a\\b", "..\\x", "a/./b",
                                             "a//b", "a\nb",        "a\x7F",     "./a",  "a/.."};
    for (const auto& name : unsafe) {
        // A harmless entry comes first, which shows that one bad name refuses the whole archive
        // and is not merely skipped.
        const auto bytes = ZipBuilder().Add("fine.txt", "ok").Add(name, "payload").Bytes();
        const auto error = ErrorOf([&] { Archive::FromBytes("evil", bytes); });
        EXPECT_NE(error.find("could leave its folder"), std::string::npos) << error << " for " << name;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "control characters are not repeated";
    }
    // Dots matter only when they make up a whole part of the path, so a..b and .hidden are
    // accepted.
    for (const char* name : {"x", "Prefab/Battle/Wolf.xml", "a..b", ".hidden", "name with blanks"})
        EXPECT_TRUE(Archive::IsSafeEntryName(name)) << name;
}

TEST(Archive, ADamagedFileGivesAClearError) {
    const auto good = ZipBuilder().Add("Wolf.xml", std::string(2000, 'w')).Bytes();
    auto truncated = good;
    // A zip keeps its directory at the end, so cutting off the second half loses it.
    truncated.resize(good.size() / 2);
    auto flipped = good;
    // The data begins after the 30 bytes of the local header and the 8 of the name, at 38, so byte
    // 40 is the third of the data.
    flipped[40] ^= 0xFF;  // Inside the deflated data of the only entry.
    const std::vector<std::uint8_t> noise(300, 0x5A);

    EXPECT_NE(ErrorOf([&] { Archive::FromBytes("short", truncated); }).find("Archive \"short\" is damaged"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { Archive::FromBytes("noise", noise); }).find("Archive \"noise\" is damaged"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { Archive::FromBytes("empty", {}); }).find("Archive \"empty\" is damaged"),
              std::string::npos);
    // The directory is sound, so the damage shows when the entry is read.
    const auto error = ErrorOf([&] { Archive::FromBytes("flipped", flipped)->Read("Wolf.xml"); });
    EXPECT_NE(error.find("Archive \"flipped\": entry \"Wolf.xml\""), std::string::npos) << error;
}

TEST(Archive, ChecksEachEntryAgainstTheDirectoryAndItsChecksumAndNamesWhatItCannotRead) {
    const std::string text = "a wolf's howl";
    // Stored, not deflated, so that a changed letter leaves readable data and only the checksum
    // can tell.
    const auto good = ZipBuilder().Add("Wolf.xml", text, ZipBuilder::Method::Store).Bytes();
    // One stored entry: its local header, its name, its data, then the directory's entry and end.
    constexpr std::size_t DATA_AT = 30 + 8;
    // The text has 13 bytes, so the directory begins at 38 + 13 = 51.
    const std::size_t directoryAt = DATA_AT + text.size();
    // Works on a copy, so the cases do not add up their changes.
    const auto patched = [&](std::size_t at, std::uint8_t value) {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // The method stands at offset 8 of the local header and at offset 10 of the directory's entry.
    // Both are changed, because a difference between them would be reported as a header that does
    // not match.
    auto bzip = patched(8, 12);
    bzip[directoryAt + 10] = 12;
    // The flags stand at offset 6 of the local header and 8 of the directory's entry; their lowest
    // bit marks encryption. Again both places must agree.
    auto encrypted = patched(6, 1);
    encrypted[directoryAt + 8] = 1;
    // The first three cases change one place only: a letter of the data, the local method from
    // stored to deflated, and the place of the local header in the directory, which then points
    // one byte too far.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"a changed byte", patched(DATA_AT + 2, 'W'), "is damaged: its checksum does not match its data"},
        {"another method in the local header", patched(8, 8), "is damaged: its header does not match"},
        {"a local header elsewhere", patched(directoryAt + 42, 1), "is damaged: its header does not match"},
        {"another method", bzip, "is compressed by method 12, which cannot be read"},
        {"encryption", encrypted, "is encrypted"},
    };
    for (const auto& [what, bytes, error] : cases) {
        const auto message = ErrorOf([&] { Archive::FromBytes("wolf", bytes)->Read("Wolf.xml"); });
        EXPECT_NE(message.find("Archive \"wolf\": entry \"Wolf.xml\""), std::string::npos) << what;
        EXPECT_NE(message.find(error), std::string::npos) << what << ": " << message;
    }

    // A comment after the directory's end is no damage; a directory that lies past the end is.
    auto commented = good;
    const std::string comment = "packed for the valley";
    // The last two bytes of the end record hold the comment's length, low byte first. The comment
    // has 21 characters, so the low byte is enough.
    commented[commented.size() - 2] = static_cast<std::uint8_t>(comment.size());
    commented.insert(commented.end(), comment.begin(), comment.end());
    EXPECT_EQ(AsText(Archive::FromBytes("wolf", commented)->Read("Wolf.xml")), text);
    auto outside = good;
    // With this byte set, the directory would begin about 2 gigabytes into a file of little more
    // than a hundred bytes.
    outside[outside.size() - 3] = 0x7F;  // The high byte of the directory's place.
    EXPECT_NE(ErrorOf([&] { Archive::FromBytes("wolf", outside); }).find("Archive \"wolf\" is damaged"),
              std::string::npos);
}

TEST(Archive, RefusesWhatWouldInflatePastTheLimits) {
    // The limits are small and differ from each other, so each archive below breaks just the one
    // it is meant to.
    Archive::Limits limits;
    limits.maxEntries = 3;
    limits.maxEntryBytes = 1000;
    limits.maxTotalBytes = 1500;
    limits.maxFileBytes = 4000;
    const std::string zeros(1001, '\0');
    const std::string small(800, 's');

    EXPECT_EQ(ErrorOf([&] { Archive::FromBytes("bomb", ZipBuilder().Add("z", zeros).Bytes(), limits); }),
              "Archive \"bomb\": entry \"z\" inflates to 1001 bytes, more than the limit of 1000");
    EXPECT_EQ(ErrorOf([&] {
                  // Each entry of 800 is within the 1000 allowed for one, but together they make
                  // 1600.
                  Archive::FromBytes("wide", ZipBuilder().Add("a", small).Add("b", small).Bytes(), limits);
              }),
              "Archive \"wide\" inflates to more than the limit of 1500 bytes");
    EXPECT_EQ(ErrorOf([&] {
                  // The entries are empty, so only their number can be at fault.
                  Archive::FromBytes("many",
                                     ZipBuilder().Add("a", "").Add("b", "").Add("c", "").Add("d", "").Bytes(),
                                     limits);
              }),
              "Archive \"many\" holds 4 entries, more than the limit of 3");
    // These bytes are no zip at all, yet the error is about the length: the size is checked before
    // the contents are parsed.
    EXPECT_EQ(ErrorOf([&] { Archive::FromBytes("big", std::vector<std::uint8_t>(4001), limits); }),
              "Archive \"big\" is 4001 bytes long, more than the limit of 4000");

    // An entry that declares a small size and inflates to far more is stopped at the declared size.
    const auto liar =
        ZipBuilder().Add("z", std::string(1 << 20, '\0'), ZipBuilder::Method::Deflate, 100).Bytes();
    // The declared 100 bytes pass every limit on opening, so it is Read that has to stop the
    // megabyte of zeros.
    const auto error = ErrorOf([&] { Archive::FromBytes("liar", liar, limits)->Read("z"); });
    EXPECT_NE(error.find("Archive \"liar\": entry \"z\""), std::string::npos) << error;
}

TEST(Archive, ReadsFromItsOpenFileEvenOnceTheFileIsRenamedOrRemoved) {
    testing::TemporaryFolder folder;
    const std::string picture(200'000, 'p');
    const auto bytes = ZipBuilder().Add("a.txt", "alpha").Add("b.png", picture).Bytes();
    testing::WriteText(folder / "kept.tmp", AsText(bytes));
    testing::WriteText(folder / "gone", AsText(bytes));
    // Opened under a name of its own, which differs from the file's, and with the hash that the
    // file really has.
    const auto renamed = Archive::Open("kept", folder / "kept.tmp", {}, ArchiveHash::Of(bytes));
    const auto removed = Archive::Open(folder / "gone");
    EXPECT_EQ(renamed->Name(), "kept");
    // Both archives are still open. Neither path leads to its file any more, so the reads below
    // can succeed only through what was opened before.
    std::filesystem::rename(folder / "kept.tmp", folder / "kept");
    std::filesystem::remove(folder / "gone");
    for (const auto& archive : {renamed, removed}) {
        EXPECT_EQ(AsText(archive->Read("b.png")), picture) << archive->Name();
        EXPECT_EQ(AsText(archive->Read("a.txt")), "alpha") << archive->Name();
    }
}

TEST(Archive, OpensAFileOnlyWithTheHashAskedForAndWithinTheLimit) {
    testing::TemporaryFolder folder;
    const auto bytes = ZipBuilder().Add("a.txt", "alpha").Bytes();
    testing::WriteText(folder / "icons", AsText(bytes));
    // Caught here and not through ErrorOf, because the hash that was found is a member of the
    // exception and has to be compared.
    try {
        Archive::Open("icons", folder / "icons", {}, ArchiveHash{});
        ADD_FAILURE() << "no ArchiveHashMismatch";
    } catch (const ArchiveHashMismatch& mismatch) {
        EXPECT_EQ(mismatch.found, ArchiveHash::Of(bytes));
        EXPECT_NE(std::string(mismatch.what()).find("Archive \"icons\" has hash "), std::string::npos);
    }
    Archive::Limits limits;
    // One byte less than the file, the closest limit that must still refuse it.
    limits.maxFileBytes = bytes.size() - 1;
    EXPECT_EQ(ErrorOf([&] { Archive::Open(folder / "icons", limits); }),
              fmt::format("Archive \"icons\" is longer than the limit of {} bytes", bytes.size() - 1));
    testing::WriteText(folder / "empty", "");
    EXPECT_EQ(ErrorOf([&] { Archive::Open(folder / "empty"); }), "Archive \"empty\" is damaged: it is empty");
    // The path of the folder itself exists but is no file, which gives an error of its own and not
    // the one for a missing file.
    EXPECT_NE(ErrorOf([&] { Archive::Open(folder.Path()); }).find("cannot be read: it is not a file"),
              std::string::npos);
}

TEST(Archive, OpensAFileAndNamesTheOneThatIsMissing) {
    testing::TemporaryFolder folder;
    const auto bytes = ZipBuilder().Add("a.txt", "alpha").Bytes();
    testing::WriteText(folder / "battleicons", AsText(bytes));
    EXPECT_EQ(AsText(Archive::Open(folder / "battleicons")->Read("a.txt")), "alpha");
    // Without a name of its own the archive takes that of the file, and the error for a missing
    // file uses it in the same way.
    EXPECT_EQ(Archive::Open(folder / "battleicons")->Name(), "battleicons");
    EXPECT_EQ(ErrorOf([&] { Archive::Open(folder / "gone"); }), "Archive \"gone\" does not exist");
}

}  // namespace
}  // namespace corvel::engine
