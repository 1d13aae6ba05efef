#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/battle/AbilityRecords.h"
#include "data/battle/Index2.h"
#include "data/battle/Shape.h"
#include "data/battle/Stats.h"
#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"

namespace corvel {

class VarnObject;

CORVEL_ENUM(CachedFighterType, std::int32_t, None = 0, Fighter = 1, Ally = 2)
CORVEL_ENUM(FighterRace, std::int32_t, None = 0, Construct = 1, Dragonkin = 2, Dwarf = 3, Elf = 4,
            Felpuur = 5, Gnome = 6, Human = 7, Oroc = 8, Abyssal = 9, Artificial = 10, Beastial = 11,
            Celestial = 12, Draconic = 13, Fey = 14, Gigantic = 15, Humanoid = 16, Infernal = 17,
            Insectoid = 18, Magical = 19, Monsterous = 20, Natural = 21, Oceanic = 22, Plant = 23,
            Undead = 24)

using FighterRaces = std::vector<FighterRace>;

/// A fighter of a battle as a record: an enemy or an ally as the server sends it, or an enemy written in
/// content. The battle builds its fighters from these properties.
class IFighterData {
public:
    virtual ~IFighterData() = default;
    virtual void Describe(engine::Fields& fields) = 0;
    virtual std::string TypeTag() const = 0;

    virtual std::optional<std::string> TemplateID() const = 0;
    virtual void SetTemplateID(std::optional<std::string> id) = 0;
    virtual CachedFighterType FighterType() const = 0;
    virtual void SetFighterType(CachedFighterType type) = 0;
    virtual std::optional<std::string> FighterID() const = 0;
    virtual void SetFighterID(std::optional<std::string> id) = 0;
    virtual std::int32_t TotalHealth() const = 0;
    virtual std::int32_t CurrentHealth() const = 0;
    virtual void SetCurrentHealth(std::int32_t health) = 0;
    virtual std::int32_t StartingCooldown() const = 0;
    virtual void SetStartingCooldown(std::int32_t cooldown) = 0;
    virtual std::optional<std::string> DisplayName() const = 0;
    virtual void SetDisplayName(std::optional<std::string> name) = 0;
    virtual std::optional<FighterRaces> Races() const = 0;
    virtual void SetRaces(std::optional<FighterRaces> races) = 0;
    virtual std::int32_t Level() const = 0;
    virtual void SetLevel(std::int32_t level) = 0;
    virtual std::shared_ptr<corvel::Shape> Shape() const = 0;
    virtual void SetShape(std::shared_ptr<corvel::Shape> shape) = 0;
    virtual Index2 Position() const = 0;
    virtual void SetPosition(Index2 position) = 0;
    virtual std::shared_ptr<FighterStatData> FighterStats() const = 0;
    virtual void SetFighterStats(std::shared_ptr<FighterStatData> stats) = 0;
    virtual std::shared_ptr<std::vector<std::shared_ptr<AbilityContentData>>> Abilities() const = 0;
    virtual void SetAbilities(
        std::shared_ptr<std::vector<std::shared_ptr<AbilityContentData>>> abilities) = 0;
    virtual std::shared_ptr<corvel::EquippableSlots> EquipmentSlots() const = 0;
    virtual void SetEquipmentSlots(std::shared_ptr<corvel::EquippableSlots> slots) = 0;
    virtual std::shared_ptr<EquipmentSlotsStats> EquipmentStats() const = 0;
    virtual void SetEquipmentStats(std::shared_ptr<EquipmentSlotsStats> stats) = 0;
};

/// A fighter as the game server sends it, enemy or ally.
class CachedFighterData final : public IFighterData {
public:
    /// Reads a fighter of a battle answer. A missing or unknown "fgh02" throws std::invalid_argument;
    /// JSON that does not parse throws JsonError.
    static std::shared_ptr<CachedFighterData> FromVarnObject(const VarnObject& object);

    void Describe(engine::Fields& fields) override;
    std::string TypeTag() const override { return "cached"; }

    std::optional<std::string> TemplateID() const override { return templateID; }
    void SetTemplateID(std::optional<std::string> id) override { templateID = std::move(id); }
    CachedFighterType FighterType() const override { return fighterType; }
    void SetFighterType(CachedFighterType type) override { fighterType = type; }
    std::optional<std::string> FighterID() const override { return fighterID; }
    void SetFighterID(std::optional<std::string> id) override { fighterID = std::move(id); }
    /// The health of the stats; throws engine::NullReferenceError without stats.
    std::int32_t TotalHealth() const override;
    std::int32_t CurrentHealth() const override { return health; }
    void SetCurrentHealth(std::int32_t value) override { health = value; }
    std::int32_t StartingCooldown() const override { return startingCooldown; }
    void SetStartingCooldown(std::int32_t value) override { startingCooldown = value; }
    std::optional<std::string> DisplayName() const override { return displayName; }
    void SetDisplayName(std::optional<std::string> name) override { displayName = std::move(name); }
    std::optional<FighterRaces> Races() const override { return races; }
    void SetRaces(std::optional<FighterRaces> value) override { races = std::move(value); }
    std::int32_t Level() const override { return level; }
    void SetLevel(std::int32_t value) override { level = value; }
    std::shared_ptr<corvel::Shape> Shape() const override { return shape; }
    void SetShape(std::shared_ptr<corvel::Shape> value) override { shape = std::move(value); }
    Index2 Position() const override { return position; }
    void SetPosition(Index2 value) override { position = value; }
    std::shared_ptr<FighterStatData> FighterStats() const override { return fighterStats; }
    void SetFighterStats(std::shared_ptr<FighterStatData> stats) override { fighterStats = std::move(stats); }
    std::shared_ptr<std::vector<std::shared_ptr<AbilityContentData>>> Abilities() const override {
        return abilities;
    }
    void SetAbilities(std::shared_ptr<std::vector<std::shared_ptr<AbilityContentData>>> value) override {
        abilities = std::move(value);
    }
    std::shared_ptr<corvel::EquippableSlots> EquipmentSlots() const override { return equipmentSlots; }
    void SetEquipmentSlots(std::shared_ptr<corvel::EquippableSlots> slots) override {
        equipmentSlots = std::move(slots);
    }
    std::shared_ptr<EquipmentSlotsStats> EquipmentStats() const override { return equipmentSlotsStats; }
    void SetEquipmentStats(std::shared_ptr<EquipmentSlotsStats> stats) override {
        equipmentSlotsStats = std::move(stats);
    }

    std::string type = "cached";
    std::optional<std::string> templateID;
    CachedFighterType fighterType = CachedFighterType::None;
    std::optional<std::string> fighterID = std::string();
    std::optional<std::string> displayName = std::string("blank");
    std::optional<FighterRaces> races;
    std::int32_t level = 1;
    std::shared_ptr<corvel::Shape> shape = std::make_shared<corvel::Shape>();
    Index2 position;
    std::int32_t health = 0;
    std::int32_t startingHealth = 0;
    std::int32_t startingCooldown = 0;
    std::shared_ptr<std::vector<std::shared_ptr<AbilityContentData>>> abilities =
        std::make_shared<std::vector<std::shared_ptr<AbilityContentData>>>();
    std::shared_ptr<FighterStatData> fighterStats = std::make_shared<FighterStatData>();
    std::shared_ptr<corvel::EquippableSlots> equipmentSlots = std::make_shared<corvel::EquippableSlots>();
    std::shared_ptr<EquipmentSlotsStats> equipmentSlotsStats = std::make_shared<EquipmentSlotsStats>();
};

/// The content template of an enemy, kept in the codex's fighter-template book.
struct FighterTemplateData {
    std::optional<std::string> fighterTemplateID;
    std::optional<std::string> displayName;
    std::optional<FighterRaces> races;
    std::int32_t level = 0;
    BaseStatData baseStats;
    std::vector<std::string> abilities;
    std::shared_ptr<corvel::Shape> shape;
    std::optional<std::string> assetID;
    std::optional<std::string> avatarID;

    void Describe(engine::Fields& fields);
};

/// A fighter written in content: shape, stats and health come from its template, and its battle values
/// cannot be changed.
class ContentFighterData final : public IFighterData {
public:
    void Describe(engine::Fields& fields) override;
    std::string TypeTag() const override { return "content"; }

    std::optional<std::string> TemplateID() const override { return fighterTemplateID; }
    void SetTemplateID(std::optional<std::string> id) override { fighterTemplateID = std::move(id); }
    CachedFighterType FighterType() const override { return fighterType; }
    void SetFighterType(CachedFighterType type) override { fighterType = type; }
    std::optional<std::string> FighterID() const override { return fighterID; }
    void SetFighterID(std::optional<std::string> id) override { fighterID = std::move(id); }
    /// The template's base health scaled to the level in single precision; 0 without a template.
    std::int32_t TotalHealth() const override;
    std::int32_t CurrentHealth() const override { return startingHealth; }
    void SetCurrentHealth(std::int32_t) override;
    std::int32_t StartingCooldown() const override { return startingCooldown; }
    void SetStartingCooldown(std::int32_t) override;
    std::optional<std::string> DisplayName() const override;
    void SetDisplayName(std::optional<std::string> name) override { displayName = std::move(name); }
    std::optional<FighterRaces> Races() const override { return races; }
    void SetRaces(std::optional<FighterRaces>) override {}
    std::int32_t Level() const override { return level; }
    void SetLevel(std::int32_t value) override { level = value; }
    std::shared_ptr<corvel::Shape> Shape() const override;
    void SetShape(std::shared_ptr<corvel::Shape>) override;
    Index2 Position() const override { return position; }
    void SetPosition(Index2 value) override { position = value; }
    /// New stats from the template at the level on every call; none without a template.
    std::shared_ptr<FighterStatData> FighterStats() const override;
    void SetFighterStats(std::shared_ptr<FighterStatData>) override;
    std::shared_ptr<std::vector<std::shared_ptr<AbilityContentData>>> Abilities() const override {
        return nullptr;
    }
    void SetAbilities(std::shared_ptr<std::vector<std::shared_ptr<AbilityContentData>>>) override;
    std::shared_ptr<corvel::EquippableSlots> EquipmentSlots() const override { return nullptr; }
    void SetEquipmentSlots(std::shared_ptr<corvel::EquippableSlots>) override;
    std::shared_ptr<EquipmentSlotsStats> EquipmentStats() const override;
    void SetEquipmentStats(std::shared_ptr<EquipmentSlotsStats>) override;

    const std::shared_ptr<FighterTemplateData>& CachedTemplate() const { return cachedTemplate; }
    /// Attaches the template and takes its id.
    void SetCachedTemplate(std::shared_ptr<FighterTemplateData> fighterTemplate);

    std::string type = "content";
    std::optional<std::string> fighterID;
    std::optional<std::string> fighterTemplateID;
    CachedFighterType fighterType = CachedFighterType::Fighter;
    std::optional<std::string> displayName;
    FighterRaces races;
    std::int32_t level = 0;
    Index2 position;
    std::int32_t startingHealth = 0;
    std::int32_t startingCooldown = 0;
    std::vector<std::string> abilities;

private:
    std::shared_ptr<FighterTemplateData> cachedTemplate;
};

/// Makes the fighter record that a JSON object's "type" member names: none or "cached" gives a cached
/// fighter, "content" a content fighter; anything else throws std::invalid_argument.
std::shared_ptr<IFighterData> MakeFighterDataForType(const std::string* type);

/// The hero's snapshot for a battle: equipment, per-slot equipment stats and attack and defence bonuses.
class CachedCharacterData {
public:
    void Describe(engine::Fields& fields);
    /// Fills the slots from "slots" and "slosta" when present, and replaces the character's attack and
    /// defence values with those of "stt02" to "stt05" that are present.
    void FromVarnObject(const VarnObject& object);

    const std::shared_ptr<corvel::EquippableSlots>& EquipmentSlots() const { return equipmentSlots; }
    const std::shared_ptr<EquipmentSlotsStats>& EquipmentStats() const { return equipmentSlotsStats; }
    const std::map<StatType, std::int64_t>& CharacterStats() const { return characterStats; }
    /// The character's own value of an attack or defence stat; 0 for others and for missing entries.
    std::int64_t GetCharacterStatValue(StatType stat) const;

    std::shared_ptr<corvel::EquippableSlots> equipmentSlots = std::make_shared<corvel::EquippableSlots>();
    std::shared_ptr<EquipmentSlotsStats> equipmentSlotsStats = std::make_shared<EquipmentSlotsStats>();
    std::map<StatType, std::int64_t> characterStats;
};

}  // namespace corvel

namespace corvel::engine {

template <>
struct PolymorphicTags<IFighterData> {
    static std::string Tag(const IFighterData& value) { return value.TypeTag(); }
    static std::shared_ptr<IFighterData> Make(std::string_view tag);
};

}  // namespace corvel::engine
