#include "data/character/CharacterData.h"

namespace corvel {

void CharacterData::Describe(engine::Fields& fields) {
    fields("_id", id);
    fields("userID", userID);
    fields("dateCreated", dateCreated);
    fields("lastLogin", lastLogin);
    fields("playerID", playerID);
    fields("name", name);
    fields("experience", experience);
    fields("level", level);
    fields("pronoun", pronoun);
    fields("appearance", appearance);
    fields("playerAbilities", playerAbilities);
    fields("dailyLoginCount", dailyLoginCount);
    fields("lastLoginRewards", lastLoginRewards);
}

void ExternalCharacterGuildData::Describe(engine::Fields& fields) {
    fields("name", name);
}

void ExternalCharacterData::Describe(engine::Fields& fields) {
    fields("name", name);
    fields("appearance", appearance);
    fields("level", level);
    fields("guildData", GuildData);
}

}  // namespace corvel
