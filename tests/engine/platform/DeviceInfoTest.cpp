#include <gtest/gtest.h>

#include <regex>

#include "TemporaryFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"

namespace corvel::engine {
namespace {

using testing::TemporaryFolder;

TEST(DeviceInfo, TheInstallIdIsRandomKeptOwnerOnlyAndStable) {
    TemporaryFolder one;
    TemporaryFolder two;
    const auto id = DeviceInfo::InstallId(one / "install-id");
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(DeviceInfo::InstallId(one / "install-id"), id);
    EXPECT_EQ(testing::ModeOf(one / "install-id"), 0600u);
    EXPECT_NE(DeviceInfo::InstallId(two / "install-id"), id) << "not derived from the machine";
}

TEST(DeviceInfo, ADamagedIdFileIsSetAsideAndReplaced) {
    TemporaryFolder folder;
    testing::WriteText(folder / "install-id", "not an id\n");
    std::vector<std::string> warnings;
    ScopedLogSink sink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Warning) warnings.emplace_back(message);
    });
    const auto id = DeviceInfo::InstallId(folder / "install-id");
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(testing::ReadText(folder / "install-id.damaged"), "not an id\n");
    EXPECT_EQ(DeviceInfo::InstallId(folder / "install-id"), id);
}

TEST(DeviceInfo, AnIdThatCannotBeKeptIsLoggedAndServesThisRun) {
    TemporaryFolder folder;
    testing::WriteText(folder / "plain-file", "");
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    const auto id = DeviceInfo::InstallId(folder / "plain-file" / "install-id");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(errors.size(), 1u);
}

TEST(DeviceInfo, ReadsTheSystem) {
    TemporaryFolder folder;
    const auto info = DeviceInfo::Read(DataFolder(folder.Path()));
    EXPECT_EQ(info.installId, DeviceInfo::InstallId(folder / "install-id"));
    EXPECT_FALSE(info.osName.empty());
    EXPECT_GT(info.ramMB, 0);
    EXPECT_GT(info.cores, 0);
    EXPECT_GE(info.cpuMHz, 0);
}

TEST(DeviceInfo, ParsesTheProcessorFrequencyAndTheSystemName) {
    EXPECT_EQ(
        DeviceInfo::ParseCpuInfoMHz("processor\t: 0\nmodel name\t: X\ncpu MHz\t\t: 2399.6\ncpu MHz : 1.0\n"),
        2400);
    EXPECT_EQ(DeviceInfo::ParseCpuInfoMHz("processor\t: 0\nBogoMIPS : 48.00\n"), 0);
    EXPECT_EQ(DeviceInfo::ParseCpuInfoMHz("cpu MHz : fast\n"), 0);
    EXPECT_EQ(DeviceInfo::ParseOsReleaseName(
                  "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(DeviceInfo::ParseOsReleaseName("NAME=Arch\nID=arch\n"), "Arch");
    EXPECT_EQ(DeviceInfo::ParseOsReleaseName(""), "");
}

}  // namespace
}  // namespace corvel::engine
