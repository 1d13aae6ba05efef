#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Enum.h"
#include "foundation/util/DateTime.h"

/// Conversion between the game server's time stamps (signed milliseconds since 1970-01-01 UTC) and dates,
/// and the short texts of durations that count-downs and rosters show.
namespace corvel::TimeUtil {

inline constexpr DateTime UNIX_EPOCH_START = DateTime::UnixEpoch();

/// The smallest unit that a duration's text may use.
CORVEL_ENUM(DetailLevel, std::int32_t, Years = 0, Months = 1, Weeks = 2, Days = 3, Hours = 4, Minutes = 5,
            Seconds = 6)

/// Throws std::out_of_range for a stamp outside the years 1 to 9999.
DateTime UnixTimeStampToDateTime(std::int64_t milliseconds);
/// Whole milliseconds since the epoch, truncated toward zero (so 0.5 ms before the epoch is 0).
std::int64_t DateTimeToMilliseconds(DateTime date);

/// "2d 5h 3m 4s", each part only when it is at least 1 and the detail level allows it. The hour, minute and
/// second parts keep their leading blank even when no day part comes first: " 5h 3m".
std::string FormatTime(Duration span, DetailLevel detail);
std::string FormatTime(std::int32_t seconds, DetailLevel detail);

/// The largest unit that the time reaches, with its count: "3 Days", "1 Minute"; at the detail level
/// itself the unit is used even for a count of 0. extraShort uses "hr", "m" and "s" for the small units.
std::string HighestTimeInterval(std::int32_t seconds, bool extraShort, DetailLevel detail);

/// The text followed by "s" unless the count is exactly 1.
std::string Plural(std::string_view text, std::int64_t count);

}  // namespace corvel::TimeUtil
