#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/character/CharacterData.h"
#include "data/core/Model.h"
#include "engine/core/Event.h"

namespace corvel {

/// Answers which guild the player is in; the guild cache provides it once the player's guild is known.
class GuildMembership {
public:
    virtual ~GuildMembership() = default;
    /// The id of the player's current guild; empty when in none.
    virtual std::string CurrentGuildID() const = 0;
};

/// The client's copy of the player's hero, written only from the server's records.
class Character final : public ICharacterVisualData,
                        public Model<CharacterData>,
                        public ModelGetter<CharacterData> {
public:
    static constexpr std::string_view CHARACTER_NAME_REGEX = "^[a-zA-Z0-9]*$";
    static constexpr int CHARACTER_NAME_MAX_LENGTH = 20;
    static constexpr int CHARACTER_NAME_MIN_LENGTH = 3;

    /// Takes the record's fields over and raises OnChanged. It detects no level-up: a caller that needs
    /// the levels gained compares before calling. A level that the experience rule does not cover is bad
    /// data: std::out_of_range, and nothing changes.
    void SetData(CharacterData newData) override;
    /// A new record with the character's fields; the fields it does not keep stay at their defaults.
    CharacterData GetData() const override;

    std::string GetName() const override { return Name.value_or(std::string()); }
    std::int32_t GetLevel() const override { return level; }
    std::optional<AppearanceData> GetAppearance() const override { return Appearance; }
    EquippableSlots GetEquippableSlots() const override { return equipmentSlots; }
    StatMap GetStats() const override { return Stats; }

    const corvel::EquippableSlots& EquipmentSlots() const { return equipmentSlots; }
    /// Replaces the slots, as the equip and loadout answers do, and raises OnChanged.
    void SetEquipmentSlots(corvel::EquippableSlots slots);

    std::int32_t Level() const { return level; }
    void SetLevel(std::int32_t value) { level = value; }
    /// The player's current guild as the guild cache knows it: the character record carries none.
    std::string GuildID() const;
    void SetGuildMembership(std::shared_ptr<GuildMembership> membership) {
        guildMembership = std::move(membership);
    }
    /// Raises OnActiveLoadoutChanged; stores nothing.
    void ActiveLoadoutChanged(std::int32_t index) { OnActiveLoadoutChanged.Raise(index); }

    std::optional<std::string> ID;
    std::optional<std::string> PlayerID;
    std::optional<std::string> Name;
    corvel::Pronoun Pronoun = corvel::Pronoun::None;
    std::optional<AppearanceData> Appearance;
    std::int64_t Experience = 0;
    std::int32_t DailyLoginCount = 0;
    DateTime LastLoginRewards;
    StatMap Stats;

    engine::Event<> OnChanged;
    engine::Event<std::int32_t> OnActiveLoadoutChanged;

private:
    std::int32_t level = 0;
    corvel::EquippableSlots equipmentSlots;
    std::shared_ptr<GuildMembership> guildMembership;
};

}  // namespace corvel
