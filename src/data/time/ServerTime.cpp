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
    const auto& clock = Instance();
    const float passed = UnscaledTime() - clock.unscaledTimeAtLastKnownServerTime;
    return clock.lastKnownServerTime.AddSeconds(static_cast<double>(passed));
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
}

}  // namespace corvel
