/*
 * Tests the opening of web addresses with small shell scripts in place of the desktop's launcher.
 * The recording script writes down the arguments it was given, so a test can see exactly what was
 * passed, and the failing one ends with an error. The launcher runs as a process of its own, so
 * the tests wait for its output file or call Poll until its end is noticed, with ten seconds as
 * the limit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TemporaryFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace corvel::engine {
namespace {

using namespace std::chrono_literals;
using testing::TemporaryFolder;

/// A launcher that writes how many arguments it got, and each on a line, to a file.
std::filesystem::path MakeRecordingLauncher(const TemporaryFolder& folder) {
    const auto script = folder / "launcher";
    // The output is written under another name and then moved, so a test that sees the .out file
    // finds it complete.
    testing::WriteText(script,
                       "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$0.out.tmp\"\n"
                       "mv \"$0.out.tmp\" \"$0.out\"\n");
    std::filesystem::permissions(script, std::filesystem::perms(0700));
    return script;
}

std::string WaitForOutput(const std::filesystem::path& file) {
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(2ms);
    // After ten seconds without a file this returns empty text, and the caller's comparison fails
    // instead of hanging.
    return testing::ReadText(file);
}

TEST(UrlOpener, HandsTheAddressToTheLauncherAsOneArgumentWithoutAShell) {
    TemporaryFolder folder;
    const auto launcher = MakeRecordingLauncher(folder);
    UrlOpener opener(launcher.string());
    // A shell would run touch and id, split the line at the semicolon and pipe the rest; passed on
    // directly, these are plain characters.
    const std::string url = "https://example.org/a?b=1&c=$(touch${IFS}pwned);d=`id`|e";
    EXPECT_TRUE(opener.OpenUrl(url));
    // The leading 1 is the number of arguments the script counted.
    EXPECT_EQ(WaitForOutput(launcher.string() + ".out"), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(UrlOpener, RefusesEveryOtherAddressWithALoggedError) {
    TemporaryFolder folder;
    const auto launcher = MakeRecordingLauncher(folder);
    UrlOpener opener(launcher.string());
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    // Other schemes, text that a launcher would take for an option, a line break inside an
    // address, and a scheme with no host.
    const std::string_view refused[] = {"file:///etc/passwd",           "javascript:alert(1)",
                                        "ftp://example.org/",           "-a https://example.org",
                                        "https://example.org/\nsecond", "https://"};
    for (const auto url : refused) EXPECT_FALSE(opener.OpenUrl(url)) << url;
    EXPECT_EQ(errors.size(), std::size(refused));
    EXPECT_FALSE(std::filesystem::exists(launcher.string() + ".out"));
}

TEST(UrlOpener, SaysSoWhenTheLauncherIsMissing) {
    UrlOpener opener("/nonexistent/launcher");
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    std::vector<std::string> unopened;
    opener.OnCannotOpen.Add([&](const std::string& url) { unopened.push_back(url); });
    EXPECT_FALSE(opener.OpenUrl("https://example.org/"));
    EXPECT_EQ(errors.size(), 1u);
    // Poll was never called, so a launcher that cannot be started is reported from within OpenUrl.
    EXPECT_EQ(unopened, std::vector<std::string>{"https://example.org/"});
}

TEST(UrlOpener, TellsOfAnAddressThatTheLauncherFailedToOpenOnceItHasEnded) {
    TemporaryFolder folder;
    // As the desktop's opener does where no browser is installed.
    const auto failing = folder / "no-browser";
    testing::WriteText(failing, "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(failing, std::filesystem::perms(0700));
    const auto succeeding = MakeRecordingLauncher(folder);
    // The failing launcher must lead to one report and the recording one to none.
    for (const auto& [launcher, expected] :
         {std::pair{failing, std::vector<std::string>{"https://example.org/terms"}},
          std::pair{succeeding, std::vector<std::string>{}}}) {
        UrlOpener opener(launcher.string());
        std::vector<std::string> unopened;
        opener.OnCannotOpen.Add([&](const std::string& url) { unopened.push_back(url); });
        ScopedLogSink quiet([](LogLevel, std::string_view) {});
        // True means that the launcher was started, not that it opened the address: the script
        // that exits with 3 passes here too.
        ASSERT_TRUE(opener.OpenUrl("https://example.org/terms"));
        EXPECT_TRUE(unopened.empty()) << "the launcher is not waited for";
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        // The failing launcher ends this loop through its report, the recording one through its
        // output file.
        while (unopened.empty() && std::chrono::steady_clock::now() < giveUp &&
               !std::filesystem::exists(launcher.string() + ".out")) {
            opener.Poll();
            std::this_thread::sleep_for(5ms);
        }
        // The output file appears just before the script exits. The pause lets it end, and one
        // more Poll would then bring out a wrong report, or a second one for the failing launcher.
        std::this_thread::sleep_for(50ms);
        opener.Poll();
        EXPECT_EQ(unopened, expected) << launcher;
    }
}

}  // namespace
}  // namespace corvel::engine
