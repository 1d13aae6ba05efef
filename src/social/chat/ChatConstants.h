/*
 * Fixes the texts that name messages between the client and the chat server. The first struct
 * names requests, which travel inside the one event "request"; the second names the events
 * themselves. The texts are the protocol, so changing one here breaks the exchange unless the
 * server changes with it, while a constant can be renamed freely. All are views of string
 * literals, which live as long as the program.
 */
#pragma once

#include <string_view>

namespace corvel {

/// The names of the chat server's requests, sent inside the event "request".
struct ChatRequestConstants {
    static constexpr std::string_view JOIN_PUBLIC_ROOMS = "join_rooms";
    static constexpr std::string_view LEAVE_PUBLIC_ROOMS = "leave_rooms";
    static constexpr std::string_view MUTE_PLAYER = "mute_player";
    static constexpr std::string_view UNMUTE_PLAYER = "unmute_player";
    static constexpr std::string_view MUTE_PLAYER_LIST = "mute_player_list";
    static constexpr std::string_view IGNORE_PLAYER = "ignore_player";
    static constexpr std::string_view UNIGNORE_PLAYER = "unignore_player";
    static constexpr std::string_view PRIVATE_MESSAGE_HISTORY = "private_message_history";
    static constexpr std::string_view SEND_FRIEND_INVITE = "send_friend_invite";
    // The constant says REMOVED, but the text sent says "remove"; the text is what counts on the
    // wire.
    static constexpr std::string_view REMOVED_MISSED_MESSAGE = "remove_missed_message";
    static constexpr std::string_view ACCEPT_FRIEND_INVITE = "accept_friend_invite";
    static constexpr std::string_view DECLINE_FRIEND_INVITE = "decline_friend_invite";
    static constexpr std::string_view REMOVE_FRIEND = "remove_friend";
    // The word order differs from the constant's: "public" comes before "group_instance" in the
    // text. SEND_GUILD_PUBLIC_INVITE turns it round in the same way.
    static constexpr std::string_view SEND_GROUP_INSTANCE_PUBLIC_INVITE = "send_public_group_instance_invite";
    static constexpr std::string_view LEAVE_GROUP_INSTANCE_ROOM = "leave_group_instance_room";
    static constexpr std::string_view JOIN_GROUP_INSTANCE_ROOM = "join_group_instance_room";
    static constexpr std::string_view KICK_USERS_FROM_GROUP_INSTANCE_ROOM =
        "kick_users_from_group_instance_room";
    static constexpr std::string_view SEND_GROUP_INSTANCE_FRIEND_INVITES =
        "send_group_instance_friend_invites";
    static constexpr std::string_view JOIN_GUILD_ROOM = "join_guild_room";
    static constexpr std::string_view LEAVE_GUILD_ROOM = "leave_guild_room";
    static constexpr std::string_view SEND_GUILD_PUBLIC_INVITE = "send_public_guild_invite";
    static constexpr std::string_view KICK_USER_FROM_GUILD_ROOM = "kick_user_from_guild_room";
    static constexpr std::string_view JOIN_HIGHEST_UNLOCKED_PROVINCE_ROOM =
        "join_highest_unlocked_province_room";
};

/// The chat server's events.
struct ChatEventsConstants {
    static constexpr std::string_view LOGIN = "login";
    static constexpr std::string_view PUBLIC_MESSAGE = "public_message";
    static constexpr std::string_view PRIVATE_MESSAGE = "private_message";
    static constexpr std::string_view CHAT_STATUS = "chat_status";
    static constexpr std::string_view ONLINE_STATUS = "online_status";
    // The envelope for every name in ChatRequestConstants.
    static constexpr std::string_view REQUEST = "request";
    // This text and the two below also occur as request names. Here they are events in their own
    // right, which ChatController hears as news about friends, separate from the replies to its
    // own requests.
    static constexpr std::string_view SEND_FRIEND_INVITE = "send_friend_invite";
    static constexpr std::string_view ACCEPT_FRIEND_INVITE = "accept_friend_invite";
    static constexpr std::string_view REMOVE_FRIEND = "remove_friend";
};

}  // namespace corvel
