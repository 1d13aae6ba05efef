#include "data/character/Character.h"

namespace corvel {

void Character::SetData(CharacterData newData) {
    ID = std::move(newData.id);
    PlayerID = std::move(newData.playerID);
    Name = std::move(newData.name);
    Pronoun = newData.pronoun;
    Appearance = newData.appearance;
    level = newData.level;
    Experience = newData.experience;
    DailyLoginCount = newData.dailyLoginCount;
    LastLoginRewards = newData.lastLoginRewards;
    OnChanged.Raise();
}

CharacterData Character::GetData() const {
    CharacterData data;
    data.id = ID;
    data.playerID = PlayerID;
    data.name = Name;
    data.pronoun = Pronoun;
    data.appearance = Appearance;
    data.level = level;
    data.experience = Experience;
    data.dailyLoginCount = DailyLoginCount;
    data.lastLoginRewards = LastLoginRewards;
    return data;
}

std::string Character::GuildID() const {
    return guildMembership ? guildMembership->CurrentGuildID() : std::string();
}

}  // namespace corvel
