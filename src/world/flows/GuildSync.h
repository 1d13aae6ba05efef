#pragma once

#include <cstdint>

#include "engine/core/Event.h"

namespace corvel {

/// Raised when an answer says that the player's guild changed behind the client's back; the guild
/// cache wipes itself on it.
engine::Event<>& OnGuildOutOfSync();

/// Raises OnGuildOutOfSync for the guild-out-of-sync code; any other code does nothing.
void HandleIfGuildSyncError(std::int16_t code);

}  // namespace corvel
