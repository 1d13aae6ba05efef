#include "data/time/SecondTimer.h"

#include "data/time/ServerTime.h"

namespace corvel {

DateTime SecondTimer::FloorToSecond(DateTime time) {
    return DateTime::FromTicks(time.Ticks() - time.Ticks() % DateTime::TICKS_PER_SECOND);
}

void SecondTimer::Update() {
    const DateTime now = ServerTime::Now();
    // A clock set back waits until it is again a whole second past the last tick.
    if ((now - lastSecond).count() < DateTime::TICKS_PER_SECOND) return;
    lastSecond = FloorToSecond(now);
    OnEachSecond.Raise();
}

}  // namespace corvel
