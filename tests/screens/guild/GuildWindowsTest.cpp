/*
 * Checks the texts, limits and orders the guild screens show, by calling their functions with
 * plain values, so no scene or window is opened. Times are passed in as arguments rather than read
 * from a clock, which keeps the results the same on each run. Small helpers build the settings and
 * the roster members that the experience and sorting tests use.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/social/GuildRecords.h"
#include "data/social/SocialContent.h"
#include "foundation/util/DateTime.h"
#include "screens/guild/GuildActivitiesWindow.h"
#include "screens/guild/GuildListWindow.h"
#include "screens/guild/GuildScene.h"

namespace corvel::testing {
namespace {

// The first fault found decides the message: blank, then length, then the characters. "Fé" breaks
// both of the later rules and gets the length message. It is two characters but three bytes in
// UTF-8, so a count of bytes would let it through to the character check.
TEST(GuildName, EachFaultStopsWithItsOwnMessageAndPlainNamesOfThreeToTwentyPass) {
    const struct {
        std::string name, problem;
    } cases[] = {
        {"", "Guild name cannot be blank."},
        {"Ab", "Guild name cannot be shorter than 3 characters."},
        {std::string(21, 'a'), "Guild name cannot be longer than 20 characters."},
        {"Fen Watch", "Guild name can only contain letters and numbers."},
        {"Fen!", "Guild name can only contain letters and numbers."},
        // Three characters, but not three letters: the length counts characters, not bytes.
        {"Fé", "Guild name cannot be shorter than 3 characters."},
        {"Abc", ""},
        {std::string(20, 'Z'), ""},
        {"Lantern42", ""},
    };
    for (const auto& [name, problem] : cases)
        EXPECT_EQ(GuildCreationWindow::NameProblem(name), problem) << name;
}

// The validator returns the character to insert, and a zero character means that nothing is
// inserted. The é is turned away although it is a letter.
TEST(GuildName, ATypedSpaceOrMarkNeverEntersTheField) {
    for (const char32_t typed : {U' ', U'!', U'_', U'é', U'-'})
        EXPECT_EQ(GuildCreationWindow::ValidateNameCharacters("Fen", 3, typed), U'\0') << int(typed);
    for (const char32_t typed : {U'a', U'Z', U'7'})
        EXPECT_EQ(GuildCreationWindow::ValidateNameCharacters("Fen", 3, typed), typed);
}

TEST(GuildListPages, AreTheCeilingOfTheTotalOverThePageAndNoneForNoGuilds) {
    // A remainder adds a page: 41 at 20 gives 3, while 40 at 20 gives exactly 2. A page size of 0
    // gives no pages instead of a division by zero.
    const struct {
        std::int64_t total;
        int perPage, pages;
    } cases[] = {{0, 20, 0}, {25, 10, 3}, {25, 9, 3}, {40, 20, 2}, {41, 20, 3}, {5, 0, 0}};
    for (const auto& [total, perPage, pages] : cases)
        EXPECT_EQ(GuildListWindow::PageCount(total, perPage), pages) << total << " at " << perPage;
}

// The thresholds are running totals, and level n starts at index n - 1: level 2 starts at 500 and
// level 3 at 1500.
GuildSettingsData Settings() {
    GuildSettingsData settings;
    settings.maxLevel = 3;
    settings.xpRequiredPerLevel = {0, 500, 1500};
    return settings;
}

// Both numbers are counted from the start of the level. At level 2 with 800 in all, 800 - 500
// gives 300, and 1500 - 500 gives the target of 1000. At level 3, 1700 - 1500 gives 200.
TEST(GuildExperience, ReadsWithinTheLevelAndHasNoTargetAtTheTopLevel) {
    const auto settings = Settings();
    EXPECT_EQ(GuildHallWindow::ExperienceText(settings, 1, 120), "120/500");
    EXPECT_EQ(GuildHallWindow::ExperienceText(settings, 2, 800), "300/1000");
    // No level follows the last: the text shows no target, rather than the largest number there is.
    EXPECT_EQ(GuildHallWindow::ExperienceText(settings, 3, 1700), "200");
}

GuildRosterData Member(std::string name, int level, GuildRank rank) {
    GuildRosterData member;
    // The name is copied before it is moved. In the other order the id would be taken from a
    // string already moved from.
    member.charID = name;
    member.charName = std::move(name);
    member.playerLevel = level;
    member.rank = rank;
    return member;
}

std::vector<std::string> Names(const std::vector<GuildRosterData>& roster) {
    std::vector<std::string> names;
    for (const auto& member : roster) names.push_back(member.charName);
    return names;
}

TEST(GuildRoster, SortsByTheChosenColumnEitherWayAndKeepsTheRostersOrderForEqualKeys) {
    using Sorts = GuildMemberListHeaders::GuildMemberSorts;
    // Two members share level 17 and two share level 9, so sorting by level has to settle two
    // ties.
    const std::vector<GuildRosterData> roster = {
        Member("Tobiah", 17, GuildRank::Officer), Member("Ysolde", 9, GuildRank::Member),
        Member("Maren", 17, GuildRank::Leader), Member("Corin", 9, GuildRank::Recruit)};
    // Descending is not ascending read backwards. Tobiah stays ahead of Maren at level 17 either
    // way, because he comes first in the roster; reversing a sorted list would swap them.
    const struct {
        Sorts key;
        SortOrder order;
        std::vector<std::string> names;
    } cases[] = {
        {Sorts::Name, SortOrder::Ascending, {"Corin", "Maren", "Tobiah", "Ysolde"}},
        {Sorts::Level, SortOrder::Ascending, {"Ysolde", "Corin", "Tobiah", "Maren"}},
        {Sorts::Level, SortOrder::Descending, {"Tobiah", "Maren", "Ysolde", "Corin"}},
        {Sorts::Rank, SortOrder::Descending, {"Maren", "Tobiah", "Ysolde", "Corin"}},
    };
    for (const auto& [key, order, names] : cases)
        EXPECT_EQ(Names(GuildMemberListHeaders::Sort(roster, {key, order})), names)
            << int(key) << " " << int(order);
}

// Part units are dropped, so 30 minutes read as 0 hours and 50 hours as 2 days. Exactly one hour
// takes the singular.
TEST(GuildRoster, ALastLogInCountsInWholeHoursAtTheLeast) {
    const auto now = DateTime::UnixEpoch() + Duration(std::chrono::hours(24 * 400));
    EXPECT_EQ(GuildRosterSummary::LoginText(now - Duration(std::chrono::minutes(30)), now), "0 Hours");
    EXPECT_EQ(GuildRosterSummary::LoginText(now - Duration(std::chrono::hours(1)), now), "1 Hour");
    EXPECT_EQ(GuildRosterSummary::LoginText(now - Duration(std::chrono::hours(50)), now), "2 Days");
    // A clock that runs behind the server's never reads as a negative span.
    EXPECT_EQ(GuildRosterSummary::LoginText(now + Duration(std::chrono::hours(3)), now), "0 Hours");
}

// The present time is the first argument here and the event's time the second, the reverse of
// LoginText above. The texts are compared exactly, including the two spaces after the colon in
// some of them. The last case is 26 hours, which is one day and two hours.
TEST(GuildRaidTile, CountsToTheStartAndFromItAndToTheEndAndFromIt) {
    const auto start = DateTime::UnixEpoch() + Duration(std::chrono::hours(24 * 400));
    const auto ninety = Duration(std::chrono::seconds(90));
    EXPECT_EQ(GuildActivitiesGuildRaidTile::StartText(start - ninety, start), "Starts in:  1m 30s");
    EXPECT_EQ(GuildActivitiesGuildRaidTile::StartText(start + ninety, start), "Started:  1m 30s ago");
    EXPECT_EQ(GuildActivitiesGuildRaidTile::EndText(start - ninety, start), "Ends in:  1m 30s");
    EXPECT_EQ(GuildActivitiesGuildRaidTile::EndText(start + Duration(std::chrono::hours(26)), start),
              "Ended: 1d 2h ago");
}

}  // namespace
}  // namespace corvel::testing
