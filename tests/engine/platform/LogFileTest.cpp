/*
 * Drives a log file through four lifetimes in one temporary folder and checks which runs are left
 * on disk, then opens one in a folder that cannot be written and logs without it.
 */
#include <gtest/gtest.h>

#include <regex>

#include "TemporaryFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LogFile.h"

namespace corvel::engine {
namespace {

TEST(LogFile, HoldsThisRunsLinesStampedWithTheTimeAndKeepsTheTwoRunsBefore) {
    testing::TemporaryFolder temporary;
    const DataFolder folder(temporary.Path());
    // The log is destroyed at the end of each turn, so four turns stand for four runs: run 4 stays
    // in corvel.log, 3 moves to corvel.1.log, 2 to corvel.2.log, and 1 is dropped.
    for (int run = 1; run <= 4; ++run) {
        const LogFile log(folder);
        ASSERT_TRUE(log.IsOpen());
        EXPECT_EQ(log.Path(), temporary / "corvel.log");
        Log::Info("run {}", run);
        Log::Warning("run {} warns", run);
    }
    EXPECT_EQ(testing::ModeOf(temporary / "corvel.log"), 0600u);
    // The whole file has to match, so a line left from run 3 fails here too.
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} [+-]\d{4} \[info\] run 4\n)"
                             R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} [+-]\d{4} \[warning\] run 4 warns\n)");
    EXPECT_TRUE(std::regex_match(testing::ReadText(temporary / "corvel.log"), stamped))
        << testing::ReadText(temporary / "corvel.log");
    EXPECT_NE(testing::ReadText(temporary / "corvel.1.log").find("run 3 warns"), std::string::npos);
    EXPECT_NE(testing::ReadText(temporary / "corvel.2.log").find("run 2 warns"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(temporary / "corvel.3.log"));
    // The last log ended with the loop, so this must not reach its file.
    Log::Info("after the log closed");
    EXPECT_EQ(testing::ReadText(temporary / "corvel.log").find("after"), std::string::npos);
}

TEST(LogFile, AFolderThatCannotBeWrittenLeavesTheRunWithoutAFile) {
    const DataFolder folder("/nonexistent/corvel");
    const LogFile log(folder);
    EXPECT_FALSE(log.IsOpen());
    Log::Info("still logged to standard error");
}

}  // namespace
}  // namespace corvel::engine
