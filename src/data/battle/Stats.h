#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

class VarnObject;

CORVEL_ENUM(StatType, std::int32_t, None = 0, Health = 1, PhysicalAttack = 2, PhysicalDefense = 3,
            MagicAttack = 4, MagicDefense = 5, Luck = 6, PhysicalPierce = 7, MagicPierce = 8, CritChance = 9,
            CritDamage = 10, CritMitigation = 11, GlanceChance = 12, GlanceDamage = 13, GlanceMitigation = 14)

CORVEL_ENUM(EquipmentSlotType, std::int32_t, None = 0, Head = 1, Neck = 2, Shoulders = 3, Chest = 4,
            Hands = 5, Waist = 6, Legs = 7, Feet = 8, Back = 9, Ring = 10, MainHand = 11, OffHand = 12)

/// The fourteen stats in order, Health first.
const std::vector<StatType>& AllStats();
/// The twelve slots in order, Head first.
const std::vector<EquipmentSlotType>& AllEquipmentSlots();

/// The stat's key in binary objects: "stt01" for Health.
std::string StatKey(StatType stat);
/// The slot's key in binary objects: "slot00" for Head.
std::string SlotKey(EquipmentSlotType slot);

/// The slot's name on screen ("Helm", "Main Hand"); throws std::out_of_range outside 0-12.
const std::string& EquipmentSlotDisplayName(EquipmentSlotType slot);

/// The stats that content gives a fighter, an ally or a piece of equipment, before any level applies.
struct BaseStatData {
    std::int32_t baseHealth = 0;
    std::int32_t basePhysicalAttack = 0;
    std::int32_t basePhysicalDefense = 0;
    std::int32_t baseMagicAttack = 0;
    std::int32_t baseMagicDefense = 0;
    std::int32_t baseLuck = 0;
    std::int32_t basePhysicalPierce = 0;
    std::int32_t baseMagicPierce = 0;
    std::int32_t baseCritChance = 0;
    std::int32_t baseCritDamage = 0;
    std::int32_t baseCritMitigation = 0;
    std::int32_t baseGlanceChance = 0;
    std::int32_t baseGlanceDamage = 0;
    std::int32_t baseGlanceMitigation = 0;

    void Describe(engine::Fields& fields);

    /// "stt01" to "stt14" as 32-bit integers; a missing key reads 0.
    static BaseStatData FromVarnObject(const VarnObject& object);
    /// Health to Luck from the map, each the low 32 bits of its value; the other stats stay 0.
    static BaseStatData FromDictionary(const std::map<StatType, std::int64_t>& stats);

    /// Throws std::logic_error for None or a value outside 1-14.
    std::int32_t GetBaseStatValue(StatType stat) const;
    std::int32_t CalcStatValue(StatType stat, std::int32_t level) const;
    /// b + b x 0.02 x (L - 1) in single precision, truncated; b itself below level 2.
    static std::int32_t CalcStatValue(std::int32_t base, std::int32_t level);

    std::int32_t& Field(StatType stat);
};

/// A fighter's stats at one level, as battles and profiles use them.
class FighterStatData {
public:
    FighterStatData() = default;
    FighterStatData(std::int32_t level, const std::array<std::int32_t, 14>& stats);

    void Describe(engine::Fields& fields);

    /// Every stat scaled to the level in mixed precision; the record keeps the level as given.
    static FighterStatData FromBaseStatData(const BaseStatData& base, std::int32_t level);
    /// The product in double precision rounded to single, then the sum in single precision, truncated.
    static std::int32_t EvalBaseLevelStat(std::int32_t base, std::int32_t level);

    /// Throws std::invalid_argument ("Uncovered enum : ...") for None or a value outside 1-14.
    std::int32_t GetStat(StatType stat) const;
    std::int32_t GetLevel() const { return level; }
    /// The fourteen stats by type, built on the first call and the same map afterwards.
    const std::map<StatType, std::int32_t>& ToStatCollection() const;

private:
    std::int32_t* Field(StatType stat);
    const std::int32_t* Field(StatType stat) const { return const_cast<FighterStatData*>(this)->Field(stat); }

    std::int32_t level = 1;
    std::int32_t health = 0;
    std::int32_t physicalAttack = 0;
    std::int32_t physicalDefense = 0;
    std::int32_t magicAttack = 0;
    std::int32_t magicDefense = 0;
    std::int32_t luck = 0;
    std::int32_t physicalPierce = 0;
    std::int32_t magicPierce = 0;
    std::int32_t critChance = 0;
    std::int32_t critDamage = 0;
    std::int32_t critMitigation = 0;
    std::int32_t glanceChance = 0;
    std::int32_t glanceDamage = 0;
    std::int32_t glanceMitigation = 0;
    mutable std::optional<std::map<StatType, std::int32_t>> statCollection;
};

/// One piece of equipment as the slots need it: its id, its slot and its base stats.
struct EquipmentPiece {
    std::string itemID;
    EquipmentSlotType slot = EquipmentSlotType::None;
    BaseStatData baseStats;
};

/// Finds an equipment record by content id; none when the codex has no such piece.
using EquipmentLookup = std::function<std::optional<EquipmentPiece>(const std::string& itemID)>;

/// Which equipment content id sits in which slot of the hero or an ally. Filled once; a holder whose
/// equipment changes gets new slots, since totals are remembered.
class EquippableSlots {
public:
    using SlotMap = OrderedMap<EquipmentSlotType, std::string>;

    EquippableSlots() = default;
    explicit EquippableSlots(SlotMap slots) : equipmentSlots(std::move(slots)) {}
    /// Looks each non-empty id up, in order, and puts each piece found in its slot. Two pieces for one
    /// slot throw std::invalid_argument.
    EquippableSlots(const std::vector<std::optional<std::string>>& itemIDs, const EquipmentLookup& lookup);

    const SlotMap& EquipmentSlots() const { return equipmentSlots; }
    /// Enters the id under each of "slot00" to "slot11" that the object holds, in slot order.
    void FromVarnObject(const VarnObject& object);
    static SlotMap CreateSlotsFromVarnObject(const VarnObject& object);

    /// Sets a slot; for readers that fill the slots once.
    void SetEquipmentID(EquipmentSlotType slot, std::string itemID);
    const std::string* GetEquipmentID(EquipmentSlotType slot) const;

    /// The sum of the stat's base value over the equipment found; nothing is remembered.
    std::int32_t GetEquipmentStat(StatType stat, const EquipmentLookup& lookup) const;
    /// The sum of the stat scaled to the level over the equipment found; remembered per stat and level.
    std::int32_t GetStatTotal(StatType stat, std::int32_t level, const EquipmentLookup& lookup) const;

    bool operator==(const EquippableSlots& other) const;

    // The slots' JSON form is the bare map from slot name to id, so the slots read and write as a map.
    using key_type = EquipmentSlotType;
    using mapped_type = std::string;
    auto begin() const { return equipmentSlots.begin(); }
    auto end() const { return equipmentSlots.end(); }
    auto begin() { return equipmentSlots.begin(); }
    auto end() { return equipmentSlots.end(); }
    auto find(EquipmentSlotType slot) { return equipmentSlots.find(slot); }
    std::pair<SlotMap::iterator, bool> try_emplace(EquipmentSlotType slot) {
        return equipmentSlots.try_emplace(slot);
    }
    void clear() {
        equipmentSlots.clear();
        totals.clear();
    }

private:
    SlotMap equipmentSlots;
    mutable std::map<std::pair<StatType, std::int32_t>, std::int32_t> totals;
};

/// The stats of the equipment in each occupied slot of a battle fighter, as the game server sends them.
class EquipmentSlotsStats {
public:
    void Describe(engine::Fields& fields);

    /// Reads the stats object under each of "slot00" to "slot11" that the object holds, at level 1.
    void FromVarnObject(const VarnObject& object);
    /// Stores the slot's stats at level 1, replacing any already there.
    void SetSlotStats(EquipmentSlotType slot, const BaseStatData& stats);
    const FighterStatData* GetStatsForSlot(EquipmentSlotType slot) const;
    /// The stat summed over all slots, remembered per stat. Throws std::out_of_range for a stat outside
    /// 1-14 once a slot is occupied.
    std::int32_t GetStatTotal(StatType stat) const;

private:
    OrderedMap<EquipmentSlotType, FighterStatData> equipmentStats;
    mutable std::map<StatType, std::int32_t> totals;
};

}  // namespace corvel
