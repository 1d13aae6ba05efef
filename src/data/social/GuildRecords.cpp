/*
 * Gives each guild record the key names under which its members are handed to engine::Fields.
 * These classes share no base and have no virtual methods, so each Describe lists its record in
 * full and a field common to several must be changed in each.
 */
#include "data/social/GuildRecords.h"

namespace corvel {

void GuildMemberData::Describe(engine::Fields& fields) {
    fields("charID", charID);
    fields("rank", rank);
    fields("joined", joined);
}

void GuildStateData::Describe(engine::Fields& fields) {
    // The guild's id goes by "_id" in this record; the application, display and viewed records use
    // "guildID".
    fields("_id", guildID);
    fields("name", name);
    fields("level", level);
    fields("totalXp", totalXp);
    fields("entryProcess", entryProcess);
    fields("recruitmentMessage", recruitmentMessage);
    fields("announcementMessage", announcementMessage);
    fields("lastAnnouncementMessageChange", lastAnnouncementMessageChange);
    // This member is optional, so the state can exist without rank data and readers must test it
    // before use.
    fields("guildRanks", guildRanks);
    fields("members", members);
}

void GuildRosterData::Describe(engine::Fields& fields) {
    fields("charID", charID);
    fields("charName", charName);
    fields("playerLevel", playerLevel);
    fields("lastLoginDate", lastLoginDate);
    fields("rank", rank);
    // The same kind of date goes by "joined" in GuildMemberData, so the two keys are not
    // interchangeable.
    fields("joinedDate", joinedDate);
}

void GuildApplicationData::Describe(engine::Fields& fields) {
    fields("guildID", guildID);
    fields("charID", charID);
    fields("message", message);
    fields("date", date);
    fields("name", name);
    fields("level", level);
}

void GuildDisplayData::Describe(engine::Fields& fields) {
    fields("guildID", guildID);
    fields("name", name);
    fields("level", level);
    fields("memberCount", memberCount);
    fields("entryProcess", entryProcess);
    fields("recruitmentMessage", recruitmentMessage);
}

void GuildListFilterData::Describe(engine::Fields& fields) {
    fields("name", name);
    fields("minMembers", minMembers);
    fields("maxMembers", maxMembers);
    fields("minGuildLevel", minGuildLevel);
    fields("openRecruitment", openRecruitment);
    fields("applicationRecruitment", applicationRecruitment);
}

void GuildAnnouncementViewedData::Describe(engine::Fields& fields) {
    fields("guildID", guildID);
    fields("lastSeenMessage", lastSeenMessage);
}

}  // namespace corvel
