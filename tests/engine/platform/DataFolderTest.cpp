#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "engine/platform/DataFolder.h"

namespace corvel::engine {
namespace {

using testing::ScopedEnvironment;

TEST(DataFolder, TakesTheGivenFolderThenTheXdgOneThenTheHomeOne) {
    ScopedEnvironment home("HOME", "/home/ann");
    {
        ScopedEnvironment data("XDG_DATA_HOME", "/var/xdg");
        EXPECT_EQ(DataFolder::Resolve(std::filesystem::path("/tmp/given")).Root(), "/tmp/given");
        EXPECT_EQ(DataFolder::Resolve(std::nullopt).Root(), "/var/xdg/corvel");
    }
    {
        ScopedEnvironment relative("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(DataFolder::Resolve(std::nullopt).Root(), "/home/ann/.local/share/corvel");
    }
    ScopedEnvironment noData("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DataFolder::Resolve(std::nullopt).Root(), "/home/ann/.local/share/corvel");
    ScopedEnvironment noHome("HOME", nullptr);
    EXPECT_THROW(DataFolder::Resolve(std::nullopt), std::runtime_error);
}

TEST(DataFolder, RefusesNamesThatCouldLeaveIt) {
    const DataFolder folder("/data/corvel");
    EXPECT_EQ(folder.PathOf("preferences"), "/data/corvel/preferences");
    EXPECT_EQ(folder.PathOf("cache/archives/battleicons"), "/data/corvel/cache/archives/battleicons");
    EXPECT_EQ(folder.PathOf("..name"), "/data/corvel/..name");
    const std::string_view bad[] = {"",     "/etc/passwd", "..",  "../x", "cache/../../x",
                                    "a//b", "a/",          "./a", "a/.",  std::string_view("a\0b", 3)};
    for (const auto name : bad) EXPECT_THROW(folder.PathOf(name), std::invalid_argument) << name;
}

TEST(DataFolder, IsCreatedForTheOwnerAlone) {
    testing::TemporaryFolder temporary;
    const DataFolder folder(temporary / "share/corvel");
    folder.Create();
    folder.Create();
    EXPECT_TRUE(std::filesystem::is_directory(folder.Root()));
    EXPECT_EQ(testing::ModeOf(folder.Root()), 0700u);
}

}  // namespace
}  // namespace corvel::engine
