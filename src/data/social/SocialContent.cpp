/*
 * Gives the guild rules, the rank data and the word lists their key names for engine::Fields, and
 * looks up the member cap of a guild level.
 */
#include "data/social/SocialContent.h"

namespace corvel {

void GuildRankData::Describe(engine::Fields& fields) {
    fields("rankNames", rankNames);
    fields("rankPermissions", rankPermissions);
}

void GuildSettingsData::Describe(engine::Fields& fields) {
    fields("maxLevel", maxLevel);
    fields("xpRequiredPerLevel", xpRequiredPerLevel);
    fields("defaultRanks", defaultRanks);
    fields("memberCountPerLevel", memberCountPerLvl);
    fields("creationCost", creationCost);
    fields("joinCooldown", joinCooldown);
    fields("daysToGuildMemberExpiration", daysToGuildMemberExpiration);
    fields("guildVsGuildLevelUnlock", guildVsGuildLevelUnlock);
    fields("allowedGuildApplicationSize", allowedGuildApplicationSize);
    fields("maxGuildsPerPage", maxGuildsPerPage);
}

void ProfanityFilterData::Describe(engine::Fields& fields) {
    fields("words", words);
    fields("allowed", allowed);
}

}  // namespace corvel

namespace corvel {

std::int32_t GuildSettingsData::GetMemberCapAtLevel(std::int32_t level) const {
    // The test for less than 1 must stay: level 0 would pass the size test, and the index 0 - 1
    // would wrap round to a huge value. With caps {10, 15}, level 2 gives 15 and level 3 gives -1.
    if (level < 1 || static_cast<std::size_t>(level) > memberCountPerLvl.size()) return -1;
    return memberCountPerLvl[static_cast<std::size_t>(level) - 1];
}

}  // namespace corvel
