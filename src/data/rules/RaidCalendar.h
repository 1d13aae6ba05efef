#pragma once

#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "foundation/util/DateTime.h"

namespace corvel {

/// One occurrence of a raid: when it runs and which raid of the "Raids" book it is.
struct RaidCalendarEntry {
    DateTime startTime;
    DateTime endTime;
    std::string raidContentID;

    void Describe(engine::Fields& fields);
    /// For diagnostics.
    std::string toString() const;
};

/// The "RaidCalendar" page.
struct RaidCalendarContentData {
    std::vector<RaidCalendarEntry> entries;

    void Describe(engine::Fields& fields);
};

}  // namespace corvel
