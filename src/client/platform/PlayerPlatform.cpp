/*
 * Holds the platform of the run as a service of the current application, so that all callers share
 * one value. The command line's choice has to reach SetRequested before Setup, which reads it when
 * called.
 */
#include "client/platform/PlayerPlatform.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "foundation/util/Enum.h"

namespace corvel {

namespace {

struct PlatformState {
    PlayerPlatform::Platform platform = PlayerPlatform::Platform::None;
    std::optional<PlayerPlatform::Platform> requested;
};

PlatformState& State() {
    return engine::Application::Current().Service<PlatformState>();
}

}  // namespace

PlayerPlatform::Platform PlayerPlatform::Current() {
    return State().platform;
}

void PlayerPlatform::SetCurrent(Platform platform) {
    auto& state = State();
    // Local can still be replaced, but any other platform is final: after Android, even a second
    // Android throws.
    if (state.platform != Platform::None && state.platform != Platform::Local)
        throw std::logic_error(
            fmt::format("PlayerPlatform already set to: {}", engine::EnumName(state.platform)));
    state.platform = platform;
}

void PlayerPlatform::Setup() {
    SetCurrent(State().requested.value_or(Platform::Android));
}

void PlayerPlatform::SetRequested(std::optional<Platform> platform) {
    State().requested = platform;
}

std::optional<PlayerPlatform::Platform> PlayerPlatform::Parse(std::string_view text) {
    // -2 lies outside the enum, whose lowest value is None at -1, so "None" parses as a platform
    // while unknown text gives nullopt.
    const auto parsed = corvel::Enum<Platform>::TryParse(text, static_cast<Platform>(-2));
    if (static_cast<int>(parsed) == -2) return std::nullopt;
    return parsed;
}

bool PlayerPlatform::IsMobile() {
    return IsMobile(Current());
}
bool PlayerPlatform::IsDesktop() {
    return IsDesktop(Current());
}
bool PlayerPlatform::IsWeb() {
    return IsWeb(Current());
}

}  // namespace corvel
