#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/battle/Stats.h"
#include "data/character/Appearance.h"
#include "engine/scene/Fields.h"
#include "foundation/util/DateTime.h"

namespace corvel {

/// The one view through which avatars, portraits and power levels read any character.
class ICharacterVisualData {
public:
    virtual ~ICharacterVisualData() = default;
    virtual std::string GetName() const = 0;
    virtual std::int32_t GetLevel() const = 0;
    virtual std::optional<AppearanceData> GetAppearance() const = 0;
    virtual EquippableSlots GetEquippableSlots() const = 0;
    virtual std::map<StatType, std::int64_t> GetStats() const = 0;
};

using StatMap = std::map<StatType, std::int64_t>;

/// The hero's own record, as the server sends it under "char".
class CharacterData final : public ICharacterVisualData {
public:
    void Describe(engine::Fields& fields);

    std::string GetName() const override { return name.value_or(std::string()); }
    std::int32_t GetLevel() const override { return level; }
    std::optional<AppearanceData> GetAppearance() const override { return appearance; }
    EquippableSlots GetEquippableSlots() const override { return equipmentSlots; }
    StatMap GetStats() const override { return stats.value_or(StatMap()); }

    std::optional<std::string> id;
    std::optional<std::string> userID;
    DateTime dateCreated;
    DateTime lastLogin;
    std::optional<std::string> playerID;
    std::optional<std::string> name;
    std::int64_t experience = 0;
    std::int32_t level = 0;
    Pronoun pronoun = Pronoun::None;
    std::optional<AppearanceData> appearance;
    EquippableSlots equipmentSlots;
    /// Empty when made; the character writes an empty map back as null.
    std::optional<StatMap> stats = StatMap();
    std::optional<std::vector<std::string>> playerAbilities;
    std::int32_t dailyLoginCount = 0;
    DateTime lastLoginRewards;
};

/// The guild name of another player's profile.
struct ExternalCharacterGuildData {
    std::string name;

    void Describe(engine::Fields& fields);
};

/// Another player's character, as chat profiles show it.
class ExternalCharacterData final : public ICharacterVisualData {
public:
    void Describe(engine::Fields& fields);

    std::string GetName() const override { return name; }
    std::int32_t GetLevel() const override { return level; }
    std::optional<AppearanceData> GetAppearance() const override { return appearance; }
    EquippableSlots GetEquippableSlots() const override { return equipmentSlots; }
    StatMap GetStats() const override { return stats; }

    std::string name;
    std::optional<AppearanceData> appearance;
    std::int32_t level = 0;
    EquippableSlots equipmentSlots;
    StatMap stats;
    /// None for a player without a guild.
    std::optional<ExternalCharacterGuildData> GuildData;
};

/// An avatar preset of the content.
class AvatarContentData final : public ICharacterVisualData {
public:
    void Describe(engine::Fields& fields);

    std::string GetName() const override { return id; }
    std::int32_t GetLevel() const override { return 0; }
    std::optional<AppearanceData> GetAppearance() const override { return appearance; }
    EquippableSlots GetEquippableSlots() const override { return equipmentSlots; }
    StatMap GetStats() const override { return {}; }

    std::string id;
    std::optional<AppearanceData> appearance;
    EquippableSlots equipmentSlots;
};

/// What a portrait shows: looks and the equipment worn. Never written; it has no name, level or stats,
/// and asking for them throws std::logic_error.
class HeadshotVisualData final : public ICharacterVisualData {
public:
    HeadshotVisualData(std::optional<AppearanceData> appearance, EquippableSlots equipmentSlots)
        : appearance(std::move(appearance)), equipmentSlots(std::move(equipmentSlots)) {}

    std::string GetName() const override;
    std::int32_t GetLevel() const override;
    std::optional<AppearanceData> GetAppearance() const override { return appearance; }
    EquippableSlots GetEquippableSlots() const override { return equipmentSlots; }
    StatMap GetStats() const override;

private:
    std::optional<AppearanceData> appearance;
    EquippableSlots equipmentSlots;
};

/// One saved loadout of the hero: a name and the equipment by slot.
struct LoadoutData {
    std::int32_t index = 0;
    std::string name;
    OrderedMap<EquipmentSlotType, std::string> equipmentSlots;

    void Describe(engine::Fields& fields);
    /// "LoadoutData{index='0', name='Raid', equipmentSlots={Head: 12, MainHand: 40}}".
    std::string ToString() const;
};

/// The hero's saved loadouts and which one is worn.
struct CharacterLoadoutListData {
    std::string charID;
    std::int32_t activeLoadoutIndex = 0;
    std::optional<std::vector<LoadoutData>> loadouts;

    void Describe(engine::Fields& fields);

    /// The first loadout with that index; none when there is none.
    const LoadoutData* Get(std::int32_t index) const;
    /// Replaces the first loadout with that index; nothing when there is none.
    void Set(std::int32_t index, LoadoutData loadout);
    const LoadoutData* ActiveLoadout() const { return Get(activeLoadoutIndex); }
};

}  // namespace corvel
