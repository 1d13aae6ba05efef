/*
 * Keeps in memory, for each group instance, the moments at which the cooldowns of its public rooms
 * and invited friends end. The two Try methods write these moments and Of reports them. Each of
 * the three holds the mutex from start to end, and RoomTime relies on its caller holding it. The
 * moments are absolute, so a cooldown ends by itself without any clean-up.
 */
#include "game/GroupInvites.h"

#include <algorithm>

#include <boost/json/array.hpp>

namespace corvel::standin {

boost::json::object GroupInvites::Of(std::string_view mongoID) const {
    const std::lock_guard lock(mutex);
    boost::json::object data{{"friendInvites", boost::json::array()},
                             {"provinceInvite", 0},
                             {"worldInvite", 0},
                             {"guildInvite", 0}};
    // Looks up without inserting, so asking about an instance leaves no record behind.
    const auto found = records.find(mongoID);
    if (found == records.end()) return data;
    const auto& record = found->second;
    data["provinceInvite"] = record.provinceInvite;
    data["worldInvite"] = record.worldInvite;
    data["guildInvite"] = record.guildInvite;
    auto& friends = data["friendInvites"].as_array();
    for (const auto& [charID, time] : record.friends)
        friends.push_back(boost::json::object{{"charID", charID}, {"time", time}});
    return data;
}

std::int64_t* GroupInvites::RoomTime(Record& record, std::string_view room) {
    if (room == "World") return &record.worldInvite;
    if (room == "Province") return &record.provinceInvite;
    if (room == "Guild") return &record.guildInvite;
    return nullptr;
}

std::optional<std::int64_t> GroupInvites::TryPost(std::string_view mongoID, std::string_view room,
                                                  std::int64_t now) {
    const std::lock_guard lock(mutex);
    auto& record = records[std::string(mongoID)];
    auto* time = RoomTime(record, room);
    if (!time) return std::nullopt;
    // A post at 1,000 sets the moment to 301,000. Another at 101,000 is told to wait 200,000, and
    // one at 301,000 is accepted.
    if (*time > now) return *time - now;
    *time = now + PUBLIC_COOLDOWN_MS;
    return std::nullopt;
}

std::optional<std::int64_t> GroupInvites::TryInviteFriends(std::string_view mongoID,
                                                           const std::vector<std::string>& charIDs,
                                                           std::int64_t now) {
    const std::lock_guard lock(mutex);
    auto& record = records[std::string(mongoID)];
    // The first pass only measures. With one friend free and another 40,000 ms short, the answer
    // is 40,000 and neither cooldown is touched.
    std::int64_t wait = 0;
    for (const auto& charID : charIDs) {
        const auto found =
            std::ranges::find(record.friends, charID, &std::pair<std::string, std::int64_t>::first);
        if (found != record.friends.end() && found->second > now) wait = std::max(wait, found->second - now);
    }
    if (wait > 0) return wait;
    // A friend named twice in the list still gets one entry, because the second round finds the
    // one just added.
    for (const auto& charID : charIDs) {
        const auto found =
            std::ranges::find(record.friends, charID, &std::pair<std::string, std::int64_t>::first);
        if (found != record.friends.end())
            found->second = now + FRIEND_COOLDOWN_MS;
        else
            record.friends.emplace_back(charID, now + FRIEND_COOLDOWN_MS);
    }
    return std::nullopt;
}

}  // namespace corvel::standin
