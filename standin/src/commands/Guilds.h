#pragma once

#include <boost/json/object.hpp>
#include <string_view>

namespace corvel::standin {

struct CommandContext;
struct SharedState;

/// The shared state with every member that guilds and mail keep in it made, so that a reference to one
/// stays valid while another is looked up.
boost::json::object& GuildAndMailState(SharedState& shared);

// Where guilds and mail meet: an invitation to a guild travels as a mail.

/// Posts an invitation to the guild into the player's mailbox.
void DeliverGuildInvitation(CommandContext& context, std::string_view charID,
                            const boost::json::object& guild);
/// Whether the sender holds an invitation to the guild.
bool HoldsGuildInvitation(CommandContext& context, std::string_view guildID);

}  // namespace corvel::standin
