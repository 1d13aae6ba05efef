/*
 * Holds the hero's current state and converts it from and to a CharacterData record. Replacing the
 * whole record or only the equipment raises OnChanged; guild membership is not part of the record.
 */
#include "data/character/Character.h"

#include <stdexcept>

#include <fmt/format.h>

#include "data/formulas/Level.h"

namespace corvel {

void Character::SetData(CharacterData newData) {
    // Checked before anything is moved, so a rejected record leaves the hero as it was and raises
    // no event.
    if (!Level::CoversLevel(newData.level))
        throw std::out_of_range(fmt::format("The hero's level {} is outside the levels of the rules, 0 to {}",
                                            newData.level, Level::MAX_PLAYER_LEVEL));
    ID = std::move(newData.id);
    PlayerID = std::move(newData.playerID);
    Name = std::move(newData.name);
    Pronoun = newData.pronoun;
    Appearance = newData.appearance;
    level = newData.level;
    Experience = newData.experience;
    equipmentSlots = std::move(newData.equipmentSlots);
    // Missing stats become an empty map, which GetData turns back into a missing value.
    Stats = std::move(newData.stats).value_or(StatMap());
    DailyLoginCount = newData.dailyLoginCount;
    LastLoginRewards = newData.lastLoginRewards;
    // Raised last, so that listeners see the complete new state.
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
    data.equipmentSlots = equipmentSlots;
    data.stats = Stats.empty() ? std::nullopt : std::optional<StatMap>(Stats);
    data.dailyLoginCount = DailyLoginCount;
    data.lastLoginRewards = LastLoginRewards;
    return data;
}

void Character::SetEquipmentSlots(corvel::EquippableSlots slots) {
    equipmentSlots = std::move(slots);
    OnChanged.Raise();
}

std::string Character::GuildID() const {
    // Without a membership the id is empty.
    return guildMembership ? guildMembership->CurrentGuildID() : std::string();
}

}  // namespace corvel
