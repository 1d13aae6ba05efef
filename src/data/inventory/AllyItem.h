#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/inventory/AbstractItem.h"
#include "data/items/AllyProgression.h"
#include "data/items/ItemContentRecords.h"
#include "data/items/ItemStateData.h"

namespace corvel {

/// An ally the player owns: its ranks, its abilities by slot and its stats at its level with the bonuses of
/// its ranks and of the equipment it wears.
class Inventory;
class EquipmentItem;

class AllyItem final : public AbstractItem<AllyContentData, AllyStateData> {
public:
    std::string_view ClassName() const override { return "AllyItem"; }
    /// Stores the state and forgets the progression worked out for the old ranks.
    void SetData(const AllyStateData& data) override;

    std::int32_t ShardRank() const { return OwnState().shardRank; }
    std::int32_t TrainingRank() const { return OwnState().trainingRank; }
    std::int32_t Level() const { return OwnState().level; }
    /// The experience gathered within the present level.
    std::int32_t Experience() const { return OwnState().experience; }
    /// The ally's id as its state names it.
    const std::string& AllyID() const { return OwnState().allyID; }
    /// The server's power level of the ally.
    std::int64_t PowerLevel() const { return OwnState().powerLevel; }
    const EquippableSlots& EquipmentSlots() const { return OwnState().equipmentSlots; }

    /// What the ally's ranks grant, worked out on first use. Throws when the codex lacks the ally.
    const corvel::AllyProgressionResults& AllyProgressionResults() const;
    const std::map<AbilitySlot, std::string>& Abilities() const { return AllyProgressionResults().abilities; }

    std::int32_t GetContentStatValue(StatType stat) const;
    std::int32_t GetCurrentLevelStatValue(StatType stat) const;
    /// The level value plus the ranks' fraction of it, rounded half to even.
    std::int32_t GetBaseStatValue(StatType stat) const;
    /// What the equipment worn adds at the ally's level.
    std::int32_t GetBonusStatValue(StatType stat) const;
    std::int32_t GetTotalStat(StatType stat) const;
    float GetAttackerDamageMod(EffectType) const { return 1.0f; }
    float GetDefenderDamageMod(EffectType) const { return 1.0f; }
    /// The held equipment in the slot; none for an empty slot or equipment no longer held.
    std::shared_ptr<EquipmentItem> GetEquipmentAtSlot(EquipmentSlotType slot,
                                                      const Inventory& inventory) const;

private:
    std::shared_ptr<const AllyContentData> RequiredContent() const;

    mutable std::optional<corvel::AllyProgressionResults> allyProgressionResults;
};

}  // namespace corvel
