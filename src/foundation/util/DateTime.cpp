#include "foundation/util/DateTime.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace corvel {
namespace {

namespace chrono = std::chrono;

// Days from 0001-01-01 to 1970-01-01, the offset between DateTime and the calendar of <chrono>.
constexpr std::int64_t EPOCH_DAYS = DateTime::UNIX_EPOCH_TICKS / DateTime::TICKS_PER_DAY;

chrono::year_month_day CalendarDay(std::int64_t ticks) {
    const auto days = ticks / DateTime::TICKS_PER_DAY - EPOCH_DAYS;
    return chrono::year_month_day(chrono::sys_days(chrono::days(days)));
}

// Limit of the fractional additions: adding this many milliseconds or more cannot stay in range.
constexpr double MAX_MILLISECONDS = double((DateTime::MAX_TICKS + 1) / DateTime::TICKS_PER_MILLISECOND);

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const chrono::year_month_day date{chrono::year(year), chrono::month(unsigned(month)),
                                      chrono::day(unsigned(day))};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || !date.ok())
        throw std::out_of_range("no such date: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                                std::to_string(day));
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw std::out_of_range("no such time of day");
    const std::int64_t days = chrono::sys_days(date).time_since_epoch().count() + EPOCH_DAYS;
    ticks = days * TICKS_PER_DAY + hour * TICKS_PER_HOUR + minute * TICKS_PER_MINUTE +
            second * TICKS_PER_SECOND + millisecond * TICKS_PER_MILLISECOND;
}

DateTime DateTime::FromTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > MAX_TICKS)
        throw std::out_of_range("a date must lie between the years 1 and 9999, ticks " +
                                std::to_string(ticks));
    return DateTime(ticks, Unchecked{});
}

DateTime DateTime::UtcNow() {
    const auto sinceEpoch = chrono::duration_cast<Duration>(chrono::system_clock::now().time_since_epoch());
    return FromTicks(UNIX_EPOCH_TICKS + sinceEpoch.count());
}

int DateTime::Year() const {
    return int(CalendarDay(ticks).year());
}

int DateTime::Month() const {
    return int(unsigned(CalendarDay(ticks).month()));
}

int DateTime::Day() const {
    return int(unsigned(CalendarDay(ticks).day()));
}

int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return int((ticks / TICKS_PER_DAY + 1) % 7);
}

DateTime DateTime::AddTicks(std::int64_t count) const {
    if (count > MAX_TICKS - ticks || count < -ticks)
        throw std::out_of_range("adding " + std::to_string(count) + " ticks leaves the range of dates");
    return DateTime(ticks + count, Unchecked{});
}

DateTime DateTime::operator-(Duration span) const {
    if (span.count() == std::numeric_limits<std::int64_t>::min())
        throw std::out_of_range("subtracting that span leaves the range of dates");
    return AddTicks(-span.count());
}

DateTime DateTime::AddScaled(double count, std::int64_t millisecondsPerUnit) const {
    const double milliseconds = std::round(count * double(millisecondsPerUnit));
    if (!std::isfinite(milliseconds) || std::abs(milliseconds) >= MAX_MILLISECONDS)
        throw std::out_of_range("adding that much time leaves the range of dates");
    return AddTicks(std::int64_t(milliseconds) * TICKS_PER_MILLISECOND);
}

DateTime DateTime::AddMilliseconds(double count) const {
    return AddScaled(count, 1);
}

DateTime DateTime::AddSeconds(double count) const {
    return AddScaled(count, 1000);
}

DateTime DateTime::AddMinutes(double count) const {
    return AddScaled(count, 60'000);
}

DateTime DateTime::AddHours(double count) const {
    return AddScaled(count, 3'600'000);
}

DateTime DateTime::AddDays(double count) const {
    return AddScaled(count, 86'400'000);
}

}  // namespace corvel
