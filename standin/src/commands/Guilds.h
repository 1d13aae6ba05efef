#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string_view>

#include "chat/ChatService.h"

namespace corvel::standin {

struct CommandContext;
struct SharedState;
class World;

/// The shared state with every member that guilds and mail keep in it made, so that a reference to one
/// stays valid while another is looked up.
boost::json::object& GuildAndMailState(SharedState& shared);

// Where guilds and mail meet: an invitation to a guild travels as a mail.

/// Posts an invitation to the guild into the player's mailbox.
void DeliverGuildInvitation(CommandContext& context, std::string_view charID,
                            const boost::json::object& guild);
/// Whether the sender holds an invitation to the guild.
bool HoldsGuildInvitation(CommandContext& context, std::string_view guildID);

// Where guilds meet the rest of the server.

struct GuildProgress {
    std::int64_t level = 0;
    std::int64_t totalXp = 0;
};

/// Adds the sender's share of experience to the sender's guild and raises its level as far as the guild
/// settings' table allows; none when the sender is in no guild.
std::optional<GuildProgress> AddGuildExperience(CommandContext& context, std::int64_t experience);

/// What the chat needs of a player's guild, read from the shared state as last saved; none when the
/// player is in no guild.
std::optional<ChatGuildInfo> ChatGuildOf(const boost::json::object& sharedState, std::string_view charID);

}  // namespace corvel::standin
