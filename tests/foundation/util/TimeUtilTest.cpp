/*
 * Checks the calendar date type, its conversion to and from Unix milliseconds, and the texts made
 * from lengths of time. Dates count ticks from the start of year 1 to the end of 9999, and leaving
 * that range throws. Rounding differs by operation: adding fractions rounds to the nearest
 * millisecond, while converting to a stamp drops the remainder.
 */
#include "foundation/util/TimeUtil.h"

#include <gtest/gtest.h>

namespace corvel {
namespace {

using TimeUtil::DetailLevel;

TEST(DateTime, HasCalendarPartsFromYearOneToTheEndOf9999) {
    // Days of the week count from Monday as 1, so the Thursday of the Unix epoch is 4. A default
    // DateTime is the first day of year 1.
    const struct {
        DateTime date;
        int year, month, day, hour, minute, second, millisecond, dayOfWeek;
    } cases[] = {
        {DateTime(), 1, 1, 1, 0, 0, 0, 0, 1},
        {DateTime::UnixEpoch(), 1970, 1, 1, 0, 0, 0, 0, 4},
        {DateTime(2024, 2, 29, 23, 59, 58, 999), 2024, 2, 29, 23, 59, 58, 999, 4},
        {DateTime::MaxValue(), 9999, 12, 31, 23, 59, 59, 999, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.date.Year(), c.year);
        EXPECT_EQ(c.date.Month(), c.month);
        EXPECT_EQ(c.date.Day(), c.day);
        EXPECT_EQ(c.date.Hour(), c.hour);
        EXPECT_EQ(c.date.Minute(), c.minute);
        EXPECT_EQ(c.date.Second(), c.second);
        EXPECT_EQ(c.date.Millisecond(), c.millisecond);
        EXPECT_EQ(c.date.DayOfWeek(), c.dayOfWeek) << c.year;
    }
    // The constant must agree with the calendar arithmetic, or every stamp would be shifted.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UNIX_EPOCH_TICKS);
    EXPECT_EQ(DateTime(2024, 2, 29, 5).Date(), DateTime(2024, 2, 29));
    // 2023 is no leap year. Parts out of range throw instead of carrying over, so hour 24 does not
    // become the next day.
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(0, 12, 31), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2020, 1, 1, 24), std::out_of_range);
}

TEST(DateTime, FractionalAdditionsRoundToTheMillisecondAndStayInRange) {
    const DateTime start(2020, 1, 1);
    // 1.0004 s is 1000.4 ms and rounds to 1000, while 1.0005 s gives 1001. Halves go away from
    // zero, so -0.5 ms becomes -1.
    const struct {
        DateTime result;
        std::int64_t ticksAfterStart;
    } cases[] = {
        {start.AddSeconds(1.0004), 1'000 * DateTime::TICKS_PER_MILLISECOND},
        {start.AddSeconds(1.0005), 1'001 * DateTime::TICKS_PER_MILLISECOND},
        {start.AddSeconds(-0.0005), -1 * DateTime::TICKS_PER_MILLISECOND},
        {start.AddHours(1.5), 90 * DateTime::TICKS_PER_MINUTE},
        {start.AddDays(-1), -DateTime::TICKS_PER_DAY},
        {start.AddMilliseconds(0.4), 0},
    };
    for (const auto& [result, ticks] : cases) EXPECT_EQ(result - start, Duration(ticks));

    EXPECT_THROW(DateTime().AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    // The range has to be checked while the sum is still a double, since converting one this large
    // to an integer is undefined.
    EXPECT_THROW(start.AddSeconds(1e300), std::out_of_range);
    // NaN fails every ordered comparison, so a check that merely asks whether the value is too
    // small or too large would let it pass.
    EXPECT_THROW(start.AddSeconds(std::nan("")), std::out_of_range);
    EXPECT_THROW(DateTime::FromTicks(-1), std::out_of_range);
    EXPECT_GT(DateTime::UtcNow(), DateTime(2020, 1, 1));
}

TEST(TimeUtil, ConvertsStampsAndTruncatesTowardZero) {
    // The last two rows are the first and last milliseconds a DateTime can hold.
    const struct {
        std::int64_t milliseconds;
        DateTime date;
    } cases[] = {{0, DateTime(1970, 1, 1)},
                 {86'400'000, DateTime(1970, 1, 2)},
                 {1'500, DateTime(1970, 1, 1, 0, 0, 1, 500)},
                 {-62'135'596'800'000, DateTime()},
                 {253'402'300'799'999, DateTime(9999, 12, 31, 23, 59, 59, 999)}};
    for (const auto& [milliseconds, date] : cases) {
        EXPECT_EQ(TimeUtil::UnixTimeStampToDateTime(milliseconds), date) << milliseconds;
        EXPECT_EQ(TimeUtil::DateTimeToMilliseconds(date), milliseconds);
    }
    // This moment lies a fraction of a millisecond before the epoch. Truncation toward zero gives
    // 0, where rounding down would give -1.
    EXPECT_EQ(TimeUtil::DateTimeToMilliseconds(DateTime(1969, 12, 31, 23, 59, 59, 999).AddTicks(5'000)), 0);
    EXPECT_EQ(TimeUtil::DateTimeToMilliseconds(DateTime::UnixEpoch().AddTicks(9'000)), 0);
    // The stamp is range-checked before any multiplication can overflow.
    for (std::int64_t milliseconds :
         {std::int64_t(253'402'300'800'000), std::int64_t(-62'135'596'800'001),
          std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()})
        EXPECT_THROW(TimeUtil::UnixTimeStampToDateTime(milliseconds), std::out_of_range) << milliseconds;
}

TEST(TimeUtil, FormatTimeShowsThePartsTheDetailAllowsWithALeadingBlankWithoutDays) {
    // 93,784 s is 86,400 + 2 × 3,600 + 3 × 60 + 4, or 1d 2h 3m 4s. Days appear even at the Years
    // level, parts that are zero are left out, and the smaller parts bring their own leading
    // blank, which stays when there are no days.
    const struct {
        std::int32_t seconds;
        DetailLevel detail;
        const char* text;
    } cases[] = {
        {93'784, DetailLevel::Years, "1d"},
        {93'784, DetailLevel::Days, "1d"},
        {93'784, DetailLevel::Hours, "1d 2h"},
        {93'784, DetailLevel::Minutes, "1d 2h 3m"},
        {93'784, DetailLevel::Seconds, "1d 2h 3m 4s"},
        {3'720, DetailLevel::Seconds, " 1h 2m"},
        {18'180, DetailLevel::Minutes, " 5h 3m"},
        {0, DetailLevel::Seconds, ""},
        {86'400 * 3 + 5, DetailLevel::Seconds, "3d 5s"},
        {-61, DetailLevel::Seconds, ""},
    };
    for (const auto& [seconds, detail, text] : cases)
        EXPECT_EQ(TimeUtil::FormatTime(seconds, detail), text) << seconds;
}

TEST(TimeUtil, HighestTimeIntervalNamesTheLargestUnitReached) {
    // The detail is the smallest unit allowed: an hour at Days is "0 Days", while 25 hours at
    // Hours still rises to "1 Day". Counts are cut, not rounded, so 20 days are "2 Weeks".
    // Negative times count as zero.
    const struct {
        std::int32_t seconds;
        bool extraShort;
        DetailLevel detail;
        const char* text;
    } cases[] = {
        {59, false, DetailLevel::Seconds, "59 Seconds"},
        {60, false, DetailLevel::Seconds, "1 Minute"},
        {3'600, false, DetailLevel::Days, "0 Days"},
        {90'000, false, DetailLevel::Hours, "1 Day"},
        {0, false, DetailLevel::Seconds, "0 Seconds"},
        {-5, false, DetailLevel::Seconds, "0 Seconds"},
        {400 * 86'400, false, DetailLevel::Seconds, "1 Year"},
        {45 * 86'400, false, DetailLevel::Seconds, "1 Month"},
        {20 * 86'400, false, DetailLevel::Seconds, "2 Weeks"},
        {7'200, true, DetailLevel::Seconds, "2 hrs"},
        {61, true, DetailLevel::Seconds, "1 m"},
        {1, false, DetailLevel::Years, "0 Years"},
    };
    for (const auto& [seconds, extraShort, detail, text] : cases)
        EXPECT_EQ(TimeUtil::HighestTimeInterval(seconds, extraShort, detail), text) << seconds;
    EXPECT_EQ(TimeUtil::Plural("Day", 1), "Day");
    // Just 1 is singular; zero and negative counts take the plural.
    for (std::int64_t count : {0, 2, -1}) EXPECT_EQ(TimeUtil::Plural("Day", count), "Days") << count;
}

}  // namespace
}  // namespace corvel
