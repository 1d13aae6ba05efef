/*
 * Keeps one guild-out-of-sync event per application and raises it for the matching error code.
 */
#include "world/flows/GuildSync.h"

#include "data/core/ErrorCode.h"
#include "engine/core/Application.h"

namespace corvel {

engine::Event<>& OnGuildOutOfSync() {
    struct Slot {
        engine::Event<> event;
    };
    return engine::Application::Current().Service<Slot>().event;
}

void HandleIfGuildSyncError(std::int16_t code) {
    if (code != ErrorCode::GUILD_OUT_OF_SYNC) return;
    // Raised on a copy, so a listener may add or remove subscriptions meanwhile.
    const auto listeners = OnGuildOutOfSync();
    listeners.Raise();
}

}  // namespace corvel
