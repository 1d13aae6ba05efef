#pragma once

#include <cstdint>

#include "engine/core/Event.h"

namespace corvel {

/// The server's code for a guild that the client no longer knows rightly.
inline constexpr std::int16_t GUILD_OUT_OF_SYNC = 16;

/// Raised when an answer says that the player's guild changed behind the client's back; the guild
/// cache wipes itself on it.
engine::Event<>& OnGuildOutOfSync();

/// Raises OnGuildOutOfSync for the guild-out-of-sync code; any other code does nothing.
void HandleIfGuildSyncError(std::int16_t code);

}  // namespace corvel
