/*
 * Checks that a muted player's row gives the time left as a single whole unit, measured on the
 * server clock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/social/ChatRecords.h"
#include "data/time/ServerTime.h"
#include "foundation/util/TimeUtil.h"
#include "screens/chat/ChatPlayerLists.h"
#include "ui/PackageSupport.h"

namespace corvel::testing {
namespace {

// In milliseconds, like the mute's end time, so the cases can be written as offsets from it.
constexpr std::int64_t NOW = 1798804800000;

class MuteListRow : public PackageTest {
protected:
    // Sets the server clock to NOW, so the offsets do not depend on the machine's own time.
    MuteListRow() { ServerTime::SetServerTime(TimeUtil::UnixTimeStampToDateTime(NOW)); }
};

TEST_F(MuteListRow, ShowsTheWholeTimeLeftOnTheServerClockAndNoneOnceTheMuteHasEnded) {
    // The largest unit that fits is used and cut down: 599.4 seconds are 9 minutes. Ten years are
    // 3650 days here, so a year counts 365.
    const struct {
        std::int64_t muteEnd;
        std::string shown;
    } cases[] = {
        {NOW + 600'500, "10 Minutes"},
        // Part of a second does not round up: the minute is not yet whole.
        {NOW + 599'400, "9 Minutes"},
        {NOW + 2 * 86'400'000 + 500, "2 Days"},
        {NOW + 315'360'000'500, "10 Years"},
        {NOW - 5'000, "0 Seconds"},
    };
    for (const auto& [muteEnd, shown] : cases) {
        ChatMuteData mute;
        mute.charID = "brann-2";
        mute.name = "Brann";
        mute.muteReason = "Cursing";
        mute.muteTime = muteEnd;
        const auto row = MutedPlayerRow::Of(mute);
        EXPECT_EQ(row.timeLeft, shown) << muteEnd - NOW;
        EXPECT_EQ(row.name, "Brann");
        EXPECT_EQ(row.reason, "Cursing");
        EXPECT_EQ(row.charID, "brann-2");
    }
}

}  // namespace
}  // namespace corvel::testing
