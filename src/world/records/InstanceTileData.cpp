/*
 * Names the fields of the short records that list live instances and of the invitations to a group
 * instance, and answers when an invitation was or may be sent. The group tile's Describe extends
 * the base's, and the tag functions at the end link each concrete tile class to its name.
 */
#include "world/records/InstanceTileData.h"

#include "data/time/ServerTime.h"
#include "foundation/util/TimeUtil.h"

namespace corvel {

void NodeResult::Describe(engine::Fields& fields) {
    fields("nodeID", nodeID);
    fields("gainedLoot", gainedLoot);
    fields("gainedRewards", gainedRewards);
    fields("spentConsumables", spentConsumables);
}

void BaseInstanceTileData::Describe(engine::Fields& fields) {
    fields("mongoID", mongoID);
    fields("instanceID", instanceID);
    fields("formationID", formationID);
    fields("allies", allies);
}

void BaseGroupInstanceTileData::Describe(engine::Fields& fields) {
    BaseInstanceTileData::Describe(fields);
    fields("phase", phase);
    fields("summonerCharID", summonerCharID);
    fields("summonerName", summonerName);
    fields("numPlayers", numPlayers);
    fields("expiration", expiration);
    fields("completable", completable);
}

void GroupInstanceFriendInviteData::Describe(engine::Fields& fields) {
    fields("charID", charID);
    fields("time", time);
}

// Both sides are in milliseconds of server time, and the end itself still counts: a time of 5000
// is invited at 5000 and no longer at 5001.
bool GroupInstanceFriendInviteData::IsAlreadyInvited() const {
    return time >= TimeUtil::DateTimeToMilliseconds(ServerTime::Now());
}

void GroupInstanceInviteData::Describe(engine::Fields& fields) {
    fields("friendInvites", friendInvites);
    fields("provinceInvite", provinceInvite);
    fields("worldInvite", worldInvite);
    fields("guildInvite", guildInvite);
}

// Null means either no list at all or no entry for this character. If the id occurs twice, the
// first entry wins. The pointer leads into friendInvites and is lost when that list changes.
const GroupInstanceFriendInviteData* GroupInstanceInviteData::GetFriendInviteData(
    std::string_view charID) const {
    if (!friendInvites) return nullptr;
    for (const auto& invite : *friendInvites)
        if (invite.charID == charID) return &invite;
    return nullptr;
}

// Hands out the stored time without comparing it with the clock. The fields start at 0, so a
// result of 0 does not tell an unsupported room from one without a time.
std::int64_t GroupInstanceInviteData::GetPublicInviteTime(ChatRooms room) const {
    switch (room) {
        case ChatRooms::World:
            return worldInvite;
        case ChatRooms::Province:
            return provinceInvite;
        case ChatRooms::Guild:
            return guildInvite;
        default:
            return 0;
    }
}

}  // namespace corvel

namespace corvel::engine {

// Group and guild tiles have the same fields, so in the described data only this tag tells them
// apart. A class not listed gives an empty tag.
std::string PolymorphicTags<BaseInstanceTileData>::Tag(const BaseInstanceTileData& tile) {
    if (dynamic_cast<const SoloInstanceTileData*>(&tile)) return "SoloInstanceTileData";
    if (dynamic_cast<const GroupInstanceTileData*>(&tile)) return "GroupInstanceTileData";
    if (dynamic_cast<const GuildInstanceTileData*>(&tile)) return "GuildInstanceTileData";
    return {};
}

// Accepts exactly the names that Tag gives and returns null for anything else.
std::shared_ptr<BaseInstanceTileData> PolymorphicTags<BaseInstanceTileData>::Make(std::string_view tag) {
    if (tag == "SoloInstanceTileData") return std::make_shared<SoloInstanceTileData>();
    if (tag == "GroupInstanceTileData") return std::make_shared<GroupInstanceTileData>();
    if (tag == "GuildInstanceTileData") return std::make_shared<GuildInstanceTileData>();
    return nullptr;
}

}  // namespace corvel::engine
