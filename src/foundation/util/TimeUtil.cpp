/*
 * Converts between millisecond stamps and tick-based dates, and turns durations into short texts.
 * One formatter lists each unit that fits, the other names a single unit. The text form of a date
 * at the end is its stamp in decimal, built on the same two conversions, so stored dates share
 * their range and their precision of a millisecond.
 */
#include "foundation/util/TimeUtil.h"

#include <charconv>
#include <stdexcept>

#include <fmt/format.h>

namespace corvel::TimeUtil {
namespace {

// The divisions round both limits toward zero, hence toward the epoch, so a stamp within them
// gives ticks that stay inside the range of dates.
constexpr std::int64_t MIN_MILLISECONDS = -DateTime::UNIX_EPOCH_TICKS / DateTime::TICKS_PER_MILLISECOND;
constexpr std::int64_t MAX_MILLISECONDS =
    (DateTime::MAX_TICKS - DateTime::UNIX_EPOCH_TICKS) / DateTime::TICKS_PER_MILLISECOND;

bool AtLeast(DetailLevel detail, DetailLevel level) {
    return static_cast<std::int32_t>(detail) >= static_cast<std::int32_t>(level);
}

}  // namespace

DateTime UnixTimeStampToDateTime(std::int64_t milliseconds) {
    // The check comes before the multiplication below, which could overflow for a very large
    // stamp.
    if (milliseconds < MIN_MILLISECONDS || milliseconds > MAX_MILLISECONDS)
        throw std::out_of_range(
            fmt::format("the time stamp {} ms lies outside the years 1 to 9999", milliseconds));
    return DateTime::FromTicks(DateTime::UNIX_EPOCH_TICKS + milliseconds * DateTime::TICKS_PER_MILLISECOND);
}

std::int64_t DateTimeToMilliseconds(DateTime date) {
    return (date.Ticks() - DateTime::UNIX_EPOCH_TICKS) / DateTime::TICKS_PER_MILLISECOND;
}

std::string FormatTime(Duration span, DetailLevel detail) {
    const std::int64_t ticks = span.count();
    std::int64_t days = ticks / DateTime::TICKS_PER_DAY;
    if (ticks % DateTime::TICKS_PER_DAY < 0) --days;  // Rounded down, not toward zero.
    // The components of a negative span are negative, so they show nothing.
    const std::int64_t hours = ticks / DateTime::TICKS_PER_HOUR % 24;
    // Each smaller unit is the whole count of that unit less what the next larger one holds:
    // 183784 seconds are 3063 minutes, and 3063 % 60 leaves 3, giving "2d 3h 3m 4s".
    const std::int64_t minutes = ticks / DateTime::TICKS_PER_MINUTE % 60;
    const std::int64_t seconds = ticks / DateTime::TICKS_PER_SECOND % 60;

    std::string text;
    if (days >= 1) text += fmt::format("{}d", days);
    if (AtLeast(detail, DetailLevel::Hours) && hours >= 1) text += fmt::format(" {}h", hours);
    if (AtLeast(detail, DetailLevel::Minutes) && minutes >= 1) text += fmt::format(" {}m", minutes);
    if (AtLeast(detail, DetailLevel::Seconds) && seconds >= 1) text += fmt::format(" {}s", seconds);
    return text;
}

std::string FormatTime(std::int32_t seconds, DetailLevel detail) {
    // Widened before multiplying, since the tick count of even a short span can exceed 32 bits.
    return FormatTime(Duration(std::int64_t(seconds) * DateTime::TICKS_PER_SECOND), detail);
}

std::string HighestTimeInterval(std::int32_t time, bool extraShort, DetailLevel detail) {
    // Hours and the larger units are totals, not remainders, with a month taken as 30 days and a
    // year as 365. So 360 days make 12 months and 0 years.
    const std::int32_t hours = time / 3600;
    const std::int32_t days = hours / 24;
    const std::int32_t weeks = days / 7;
    const std::int32_t months = days / 30;
    const std::int32_t years = days / 365;
    const std::int32_t minutes = time % 3600 / 60;
    // A negative time leaves a negative remainder, which is shown as 0.
    const std::int32_t seconds = time % 60 > 0 ? time % 60 : 0;

    const auto piece = [](std::int32_t count, std::string_view unit) {
        return fmt::format("{}{}", count, Plural(unit, count));
    };
    // The order from large to small decides the result: the first unit that is reached wins, even
    // one larger than the detail level. At Hours, 200000 seconds give "2 Days"; at Minutes, 59
    // seconds reach no unit and give "0 Minutes".
    if (detail == DetailLevel::Years || years >= 1) return piece(years, " Year");
    if (detail == DetailLevel::Months || months >= 1) return piece(months, " Month");
    if (detail == DetailLevel::Weeks || weeks >= 1) return piece(weeks, " Week");
    if (detail == DetailLevel::Days || days >= 1) return piece(days, " Day");
    if (detail == DetailLevel::Hours || hours >= 1) return piece(hours, extraShort ? " hr" : " Hour");
    if (detail == DetailLevel::Minutes || minutes >= 1) return piece(minutes, extraShort ? " m" : " Minute");
    return piece(seconds, extraShort ? " s" : " Second");
}

std::string Plural(std::string_view text, std::int64_t count) {
    std::string result(text);
    if (count != 1) result += 's';
    return result;
}

}  // namespace corvel::TimeUtil

namespace corvel::engine {

std::string TextForm<DateTime>::Write(const DateTime& date) {
    // Ticks below a millisecond are dropped, so reading the text back can give a slightly
    // different date.
    return std::to_string(TimeUtil::DateTimeToMilliseconds(date));
}

bool TextForm<DateTime>::Read(std::string_view text, DateTime& date) {
    std::int64_t milliseconds = 0;
    const char* end = text.data() + text.size();
    // The number must fill the whole text: "12x" stops at the x and is refused, as is a leading
    // blank or plus.
    if (text.empty() || std::from_chars(text.data(), end, milliseconds).ptr != end) return false;
    try {
        // A stamp out of range throws before the assignment, so date keeps its old value when this
        // returns false.
        date = TimeUtil::UnixTimeStampToDateTime(milliseconds);
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }
}

}  // namespace corvel::engine
