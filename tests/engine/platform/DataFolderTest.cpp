/*
 * Checks where the program keeps its files and how it moves them from an older single folder. The
 * user folder tests steer Resolve through environment variables set for a scope, so the order of
 * those objects decides which value is seen. The move test works on real files below a temporary
 * home, and the last two cover a single DataFolder: the names it accepts and the access mode it is
 * created with.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TemporaryFolder.h"
#include "engine/platform/DataFolder.h"

namespace corvel::engine {
namespace {

using testing::ScopedEnvironment;

/// No XDG folder is set, whatever the environment that runs the tests.
struct NoXdgFolders {
    // A null value removes the variable. Inner scopes may set it again, and it is unset once more
    // when they end.
    ScopedEnvironment config{"XDG_CONFIG_HOME", nullptr};
    ScopedEnvironment cache{"XDG_CACHE_HOME", nullptr};
    ScopedEnvironment state{"XDG_STATE_HOME", nullptr};
    ScopedEnvironment data{"XDG_DATA_HOME", nullptr};
};

TEST(UserFolders, TakeTheGivenFolderForAllElseTheXdgOnesElseThoseUnderHome) {
    const NoXdgFolders unset;
    ScopedEnvironment home("HOME", "/home/ann");
    // Lists the roots as config, cache, state, the order of every expected list below.
    const auto roots = [](const UserFolders& folders) {
        return std::vector<std::filesystem::path>{folders.config.Root(), folders.cache.Root(),
                                                  folders.state.Root()};
    };
    using Paths = std::vector<std::filesystem::path>;
    // A given folder wins over the environment. Config and state then share its root, and the
    // cache gets a subfolder.
    const auto given = UserFolders::Resolve(std::filesystem::path("/tmp/given"));
    EXPECT_EQ(roots(given), (Paths{"/tmp/given", "/tmp/given/cache", "/tmp/given"}));
    EXPECT_EQ(given.earlier, std::nullopt) << "a given folder has no earlier one";
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", "/xdg/config");
        ScopedEnvironment cache("XDG_CACHE_HOME", "/xdg/cache");
        ScopedEnvironment state("XDG_STATE_HOME", "/xdg/state");
        ScopedEnvironment data("XDG_DATA_HOME", "/xdg/data");
        const auto folders = UserFolders::Resolve(std::nullopt);
        EXPECT_EQ(roots(folders), (Paths{"/xdg/config/corvel", "/xdg/cache/corvel", "/xdg/state/corvel"}));
        // The earlier folder follows XDG_DATA_HOME, which none of the three new roots uses. The
        // keyring name stays tied to it, since another name would not find the secrets stored
        // before.
        EXPECT_EQ(folders.earlier, std::filesystem::path("/xdg/data/corvel"));
        EXPECT_EQ(folders.KeyringName(), "/xdg/data/corvel") << "the keyring keeps knowing this install";
    }
    {
        // A relative path does not count as set, so config falls back to the one under HOME like
        // the others.
        ScopedEnvironment relative("XDG_CONFIG_HOME", "relative/config");
        const auto folders = UserFolders::Resolve(std::nullopt);
        EXPECT_EQ(roots(folders), (Paths{"/home/ann/.config/corvel", "/home/ann/.cache/corvel",
                                         "/home/ann/.local/state/corvel"}));
        EXPECT_EQ(folders.earlier, std::filesystem::path("/home/ann/.local/share/corvel"));
    }
    // Hides the HOME set above. With neither a given folder nor any base left, Resolve throws
    // instead of choosing a place.
    ScopedEnvironment noHome("HOME", nullptr);
    EXPECT_THROW(UserFolders::Resolve(std::nullopt), std::runtime_error);
}

TEST(UserFolders, MoveTheEarlierFolderFilesToTheirPlacesOnceAndKeepNewerOnes) {
    testing::TemporaryFolder temporary;
    const NoXdgFolders unset;
    ScopedEnvironment home("HOME", temporary.Path().c_str());
    const auto earlier = temporary / ".local/share/corvel";
    std::filesystem::create_directories(earlier / "cache/archives");
    testing::WriteText(earlier / "preferences", "old settings");
    testing::WriteText(earlier / "install-id", "old id");
    testing::WriteText(earlier / "cache/archives/ui_main-0123", "archive");
    const auto folders = UserFolders::Resolve(std::nullopt);
    folders.Create();
    // Written before the move, so the target already exists and the older id must not replace it.
    testing::WriteText(folders.config.PathOf("install-id"), "newer id");
    const auto move = [&] {
        return folders.MoveEarlierFiles({{"preferences", &folders.config, "preferences"},
                                         {"secrets", &folders.config, "secrets"},
                                         {"install-id", &folders.config, "install-id"},
                                         {"cache/archives", &folders.cache, "archives"}});
    };
    // Two of four entries move: the preferences and the archives, where a whole folder counts as
    // one. "secrets" has no source, and "install-id" has a newer target.
    EXPECT_EQ(move(), 2);
    EXPECT_EQ(testing::ReadText(temporary / ".config/corvel/preferences"), "old settings");
    EXPECT_EQ(testing::ReadText(temporary / ".cache/corvel/archives/ui_main-0123"), "archive");
    EXPECT_EQ(testing::ReadText(temporary / ".config/corvel/install-id"), "newer id");
    EXPECT_EQ(testing::ReadText(earlier / "install-id"), "old id") << "what was not moved stays";
    EXPECT_FALSE(std::filesystem::exists(earlier / "cache")) << "an emptied folder goes";
    EXPECT_EQ(move(), 0) << "once";
    // This was the last file in the earlier folder. The next call moves nothing, hence 0, yet
    // still removes the folder now that it is empty.
    std::filesystem::remove(earlier / "install-id");
    EXPECT_EQ(move(), 0);
    EXPECT_FALSE(std::filesystem::exists(earlier));
}

TEST(DataFolder, RefusesNamesThatCouldLeaveIt) {
    const DataFolder folder("/data/corvel");
    EXPECT_EQ(folder.PathOf("preferences"), "/data/corvel/preferences");
    EXPECT_EQ(folder.PathOf("cache/archives/battleicons"), "/data/corvel/cache/archives/battleicons");
    // Just a whole part named ".." is refused, so a name that merely begins with two dots is
    // valid.
    EXPECT_EQ(folder.PathOf("..name"), "/data/corvel/..name");
    // The last entry needs its explicit length of 3, since a plain literal would end at the zero
    // byte and read as the valid name "a".
    const std::string_view bad[] = {"",     "/etc/passwd", "..",  "../x", "cache/../../x",
                                    "a//b", "a/",          "./a", "a/.",  std::string_view("a\0b", 3)};
    for (const auto name : bad) EXPECT_THROW(folder.PathOf(name), std::invalid_argument) << name;
}

TEST(DataFolder, IsCreatedForTheOwnerAlone) {
    testing::TemporaryFolder temporary;
    const DataFolder folder(temporary / "share/corvel");
    folder.Create();
    // The second call finds the folder in place and must succeed, as every start of the program
    // may repeat it.
    folder.Create();
    EXPECT_TRUE(std::filesystem::is_directory(folder.Root()));
    EXPECT_EQ(testing::ModeOf(folder.Root()), 0700u);
}

}  // namespace
}  // namespace corvel::engine
