/*
 * Maps the raid calendar and its entries to named fields, the calendar's list holding the entries,
 * and formats one entry as text for diagnostics.
 */
#include "data/rules/RaidCalendar.h"

#include <fmt/format.h>

namespace corvel {

void RaidCalendarEntry::Describe(engine::Fields& fields) {
    fields("startTime", startTime);
    fields("endTime", endTime);
    fields("raidContentID", raidContentID);
}

std::string RaidCalendarEntry::toString() const {
    // Zero-padded to fixed widths: month 3 prints as 03, hour 7 as 07.
    const auto date = [](DateTime time) {
        return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", time.Year(), time.Month(), time.Day(),
                           time.Hour(), time.Minute(), time.Second());
    };
    return fmt::format("RaidCalendarEntry [ startTime={} endTime={} raidContentID={} ] ", date(startTime),
                       date(endTime), raidContentID);
}

void RaidCalendarContentData::Describe(engine::Fields& fields) {
    fields("entries", entries);
}

}  // namespace corvel
