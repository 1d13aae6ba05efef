/*
 * Checks the waiting times that GroupInvites keeps for posts to a room and for invitations to
 * friends. The tests pass the time in by hand, so an expected wait is exact: a refused call
 * answers the milliseconds left, an accepted one answers something that tests as false. Of is then
 * read to see what the calls left behind.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "game/GroupInvites.h"

namespace corvel::testing {
namespace {

using standin::GroupInvites;

constexpr std::int64_t NOW = 1'800'000'000'000;

TEST(GroupInvites, EachRoomOfEachInstanceHasItsOwnCooldownThatTheRecordReports) {
    GroupInvites invites;
    EXPECT_EQ(invites.Of("g-1").at("worldInvite"), 0) << "never posted";
    EXPECT_FALSE(invites.TryPost("g-1", "World", NOW));
    EXPECT_FALSE(invites.TryPost("g-1", "Province", NOW)) << "another room is free";
    EXPECT_FALSE(invites.TryPost("g-2", "World", NOW)) << "another instance is free";
    // With one second gone, the answer is the rest of the first post's cooldown.
    EXPECT_EQ(invites.TryPost("g-1", "World", NOW + 1000), GroupInvites::PUBLIC_COOLDOWN_MS - 1000);
    const auto record = invites.Of("g-1");
    EXPECT_EQ(record.at("worldInvite").to_number<std::int64_t>(), NOW + GroupInvites::PUBLIC_COOLDOWN_MS)
        << "a refused post does not move the cooldown";
    EXPECT_EQ(record.at("provinceInvite").to_number<std::int64_t>(), NOW + GroupInvites::PUBLIC_COOLDOWN_MS);
    EXPECT_EQ(record.at("guildInvite"), 0);
    EXPECT_FALSE(invites.TryPost("g-1", "World", NOW + GroupInvites::PUBLIC_COOLDOWN_MS))
        << "free once it ends";
}

TEST(GroupInvites, FriendsAreInvitedAllOrNoneAndEachCountsAsInvitedUntilItsTime) {
    GroupInvites invites;
    EXPECT_FALSE(invites.TryInviteFriends("g-1", {"una"}, NOW));
    // Una is still under her cooldown: Ivo is not invited with her.
    EXPECT_EQ(invites.TryInviteFriends("g-1", {"ivo", "una"}, NOW + 2000),
              GroupInvites::FRIEND_COOLDOWN_MS - 2000);
    const auto friends = invites.Of("g-1").at("friendInvites").as_array();
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].at("charID"), "una");
    EXPECT_EQ(friends[0].at("time").to_number<std::int64_t>(), NOW + GroupInvites::FRIEND_COOLDOWN_MS);
    // At the exact end una is free again, so both go through. The list then holds two entries and
    // not three: her renewed invitation takes the place of her old one.
    EXPECT_FALSE(invites.TryInviteFriends("g-1", {"ivo", "una"}, NOW + GroupInvites::FRIEND_COOLDOWN_MS));
    EXPECT_EQ(invites.Of("g-1").at("friendInvites").as_array().size(), 2u);
    EXPECT_TRUE(invites.Of("g-2").at("friendInvites").as_array().empty());
}

}  // namespace
}  // namespace corvel::testing
