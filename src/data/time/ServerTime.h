#pragma once

#include <optional>

#include "foundation/util/DateTime.h"

namespace corvel {

/// The clock that timed rules read: the server time last learnt, run forward on the engine's unscaled
/// frame time. One value for a whole frame.
class ServerTime {
public:
    /// The application's clock, made on first use.
    static ServerTime& Instance();

    static DateTime Now();
    /// True once a server time was set.
    static bool IsKnown();
    /// The time as last set, without the time passed since.
    static DateTime LastKnownServerTime();
    /// Stores the time together with the engine's unscaled time of this frame; a later set wins.
    static void SetServerTime(DateTime serverTime);

private:
    static float UnscaledTime();

    DateTime lastKnownServerTime;
    float unscaledTimeAtLastKnownServerTime = 0;
    // The frame's time, worked out once for the timers that all ask for it in every frame: the value, and
    // the engine's unscaled time it is for, if any since the last set.
    DateTime now;
    std::optional<double> nowAt;
};

}  // namespace corvel
