/*
 * Keeps one application-wide clock that adds the unscaled time passed since the last set to the
 * server time stored then.
 */
#include "data/time/ServerTime.h"

#include "engine/core/Application.h"

namespace corvel {

ServerTime& ServerTime::Instance() {
    return engine::Application::Current().Service<ServerTime>();
}

float ServerTime::UnscaledTime() {
    return static_cast<float>(engine::Application::Current().Time().unscaledTime);
}

DateTime ServerTime::Now() {
    auto& clock = Instance();
    const double unscaled = engine::Application::Current().Time().unscaledTime;
    // An empty nowAt equals no number, so the first call after a set always works the time out
    // anew.
    if (clock.nowAt == unscaled) return clock.now;
    // A time set at unscaled 100 and read at 130.5 is moved on by 30.5 seconds.
    const float passed = static_cast<float>(unscaled) - clock.unscaledTimeAtLastKnownServerTime;
    clock.now = clock.lastKnownServerTime.AddSeconds(static_cast<double>(passed));
    clock.nowAt = unscaled;
    return clock.now;
}

bool ServerTime::IsKnown() {
    return Instance().lastKnownServerTime != DateTime::MinValue();
}

DateTime ServerTime::LastKnownServerTime() {
    return Instance().lastKnownServerTime;
}

void ServerTime::SetServerTime(DateTime serverTime) {
    auto& clock = Instance();
    clock.lastKnownServerTime = serverTime;
    clock.unscaledTimeAtLastKnownServerTime = UnscaledTime();
    // Without this, a Now later in the same frame would return the value from before the set.
    clock.nowAt.reset();
}

}  // namespace corvel
