#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <ratio>
#include <string>
#include <string_view>

#include "engine/scene/Fields.h"

namespace corvel {

/// A length of time in 100-nanosecond ticks, the unit of DateTime.
using Duration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// A moment in UTC, counted in 100-nanosecond ticks from 0001-01-01 00:00 (tick 0, the smallest date)
/// to the end of 9999. The servers send dates as milliseconds since 1970 and reach back to year 1, which
/// is beyond what a nanosecond system clock can hold; every constructor and addition checks the range.
class DateTime {
public:
    static constexpr std::int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr std::int64_t TICKS_PER_SECOND = 1000 * TICKS_PER_MILLISECOND;
    static constexpr std::int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr std::int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr std::int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;
    /// 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t MAX_TICKS = 3'652'059 * TICKS_PER_DAY - 1;
    /// 1970-01-01 00:00.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 719'162 * TICKS_PER_DAY;

    /// 0001-01-01 00:00.
    constexpr DateTime() = default;
    /// Throws std::out_of_range for a day that does not exist or a time outside a day.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    /// Throws std::out_of_range outside 0 to MAX_TICKS.
    static DateTime FromTicks(std::int64_t ticks);
    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime UnixEpoch() { return DateTime(UNIX_EPOCH_TICKS, Unchecked{}); }
    static DateTime MaxValue() { return FromTicks(MAX_TICKS); }
    /// The device's clock.
    static DateTime UtcNow();

    constexpr std::int64_t Ticks() const { return ticks; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(ticks / TICKS_PER_HOUR % 24); }
    int Minute() const { return int(ticks / TICKS_PER_MINUTE % 60); }
    int Second() const { return int(ticks / TICKS_PER_SECOND % 60); }
    int Millisecond() const { return int(ticks / TICKS_PER_MILLISECOND % 1000); }
    /// 0 for Sunday to 6 for Saturday.
    int DayOfWeek() const;
    /// Midnight of the same day.
    DateTime Date() const { return DateTime(ticks - ticks % TICKS_PER_DAY, Unchecked{}); }
    Duration TimeOfDay() const { return Duration(ticks % TICKS_PER_DAY); }

    DateTime AddTicks(std::int64_t count) const;
    // The fractional forms round to the nearest millisecond (halves away from zero), as the servers'
    // clocks do; all of them throw std::out_of_range when the result leaves the range.
    DateTime AddMilliseconds(double count) const;
    DateTime AddSeconds(double count) const;
    DateTime AddMinutes(double count) const;
    DateTime AddHours(double count) const;
    DateTime AddDays(double count) const;

    DateTime operator+(Duration span) const { return AddTicks(span.count()); }
    DateTime operator-(Duration span) const;
    Duration operator-(DateTime other) const { return Duration(ticks - other.ticks); }

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    struct Unchecked {};
    constexpr DateTime(std::int64_t ticks, Unchecked) : ticks(ticks) {}
    DateTime AddScaled(double count, std::int64_t millisecondsPerUnit) const;

    std::int64_t ticks = 0;
};

}  // namespace corvel

/// In data files a date is its whole milliseconds since 1970-01-01 UTC, a number that may be negative.
template <>
struct corvel::engine::TextForm<corvel::DateTime> {
    static constexpr bool NUMBER = true;
    static std::string Write(const DateTime& date);
    /// False for a text that is no whole number or a stamp outside the years 1 to 9999.
    static bool Read(std::string_view text, DateTime& date);
};
