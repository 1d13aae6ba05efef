#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "chat/ChatHub.h"

namespace corvel::standin {

class GroupInvites;
class PlayerStore;

/// What the chat needs to know of a player's guild; the guild commands answer it.
struct ChatGuildInfo {
    std::string guildID;
    std::string name;
    std::int32_t level = 0;
    std::int32_t memberCount = 0;
    std::string recruitmentMessage;
    /// The guild's entry process as its number.
    std::int32_t entryProcess = 0;
    /// Whether the player's rank may kick members.
    bool mayKick = false;
};

/// The chat server's commands: the log-in that checks the game server's token, rooms with their recent
/// messages, private messages with their history, friends, friend requests, ignores, and moderation by the
/// players that the settings name as moderators. Friends, ignores, mutes and conversations are kept with
/// the player's saved state, so they outlast a restart; room messages are kept in memory only.
class ChatService {
public:
    using Clock = std::function<std::int64_t()>;
    using GuildLookup = std::function<std::optional<ChatGuildInfo>(const std::string& charID)>;
    /// The content id of the group instance of that server id; none for an instance that is not there.
    using GroupInstanceLookup = std::function<std::optional<std::string>(const std::string& mongoID)>;

    /// The most messages a room or a conversation keeps.
    static constexpr std::size_t MAX_HISTORY = 100;
    /// A message longer than this, in bytes, is refused.
    static constexpr std::size_t MAX_MESSAGE_BYTES = 1000;

    ChatService(ChatHub& hub, PlayerStore& players, std::set<std::string, std::less<>> moderators,
                Clock clock);
    ~ChatService();
    ChatService(const ChatService&) = delete;
    ChatService& operator=(const ChatService&) = delete;

    /// Where guild membership comes from; without it every player is in no guild.
    void SetGuildLookup(GuildLookup lookup);
    /// Where the group instances' invitation cooldowns are kept, with the game commands; without it every
    /// invitation may be sent at once.
    void SetGroupInvites(GroupInvites& invites);
    /// Where a posted group instance's content id comes from.
    void SetGroupInstanceLookup(GroupInstanceLookup lookup);

    struct State;

private:
    std::shared_ptr<State> state;
};

}  // namespace corvel::standin
