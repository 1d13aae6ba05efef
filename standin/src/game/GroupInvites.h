#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/object.hpp>

namespace corvel::standin {

/// The invitations sent for each group instance: the moment from which each public room may be posted to
/// again, and for each invited friend the moment until which the friend counts as invited. The chat sends
/// the invitations and the game commands report them with the instance, so both read this one record.
/// Kept in memory, as the rooms' messages are. Safe to use from the game's and the chat's threads.
class GroupInvites {
public:
    /// How long after a post to a room the instance may be posted there again.
    static constexpr std::int64_t PUBLIC_COOLDOWN_MS = 5 * 60 * 1000;
    /// How long after an invitation a friend may be invited to the same instance again.
    static constexpr std::int64_t FRIEND_COOLDOWN_MS = 5 * 60 * 1000;

    /// The instance's record as the client reads it: "friendInvites", "worldInvite", "provinceInvite" and
    /// "guildInvite", in milliseconds since 1970; zeros and no friends for an instance never invited to.
    boost::json::object Of(std::string_view mongoID) const;
    /// Takes a post to the room ("World", "Province" or "Guild") at the moment: none when it may be made,
    /// else the milliseconds until it may. An accepted post starts the room's cooldown.
    std::optional<std::int64_t> TryPost(std::string_view mongoID, std::string_view room, std::int64_t now);
    /// Takes an invitation of the friends at the moment, all or none: none when each may be invited, else
    /// the milliseconds until the last of them may. An accepted invitation starts each friend's cooldown.
    std::optional<std::int64_t> TryInviteFriends(std::string_view mongoID,
                                                 const std::vector<std::string>& charIDs, std::int64_t now);

private:
    struct Record {
        std::int64_t worldInvite = 0;
        std::int64_t provinceInvite = 0;
        std::int64_t guildInvite = 0;
        /// By character id, in the order first invited.
        std::vector<std::pair<std::string, std::int64_t>> friends;
    };
    static std::int64_t* RoomTime(Record& record, std::string_view room);

    mutable std::mutex mutex;
    std::map<std::string, Record, std::less<>> records;
};

}  // namespace corvel::standin
