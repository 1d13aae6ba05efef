#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/battle/AbilityRecords.h"
#include "data/battle/Stats.h"
#include "data/items/ItemQtyRef.h"
#include "data/world/InstanceRef.h"
#include "world/records/InstanceStateData.h"

namespace corvel {

class AllyContentData;
class AllyItem;
class BaseInstance;
class StatModifierGroup;

/// One ally of a run: the health it carries between battles and its stats with the formation's boosts. It
/// answers the stat lookups that battles make of a fighter.
class InstanceAlly final {
public:
    InstanceAlly(const std::vector<std::shared_ptr<BuffEffectData>>& formationBuffs,
                 const InstanceAllyData& data);
    ~InstanceAlly();
    InstanceAlly(const InstanceAlly&) = delete;
    InstanceAlly& operator=(const InstanceAlly&) = delete;

    const std::string& FighterID() const { return fighterID; }
    const std::string& AllyID() const { return allyID; }
    std::int32_t Level() const { return level; }
    std::int32_t CurrentHealth() const { return currentHealth; }
    std::int32_t MaxHealth() const { return maxHealth; }
    const std::vector<AbilityContentData>& Abilities() const { return abilities; }
    /// The ally book's record, looked up on each call; none when the codex lacks it.
    std::shared_ptr<corvel::AllyContentData> AllyContentData() const;

    std::int32_t GetBaseStat(StatType stat) const;
    /// Health answers the maximum health; any other stat the boosted base plus the owned ally's bonus.
    std::int32_t GetTotalStat(StatType stat) const;
    float GetAttackerDamageMod(EffectType) const { return 1.0f; }
    float GetDefenderDamageMod(EffectType) const { return 1.0f; }

    /// Takes the record's current health; nothing else changes.
    void UpdateState(const InstanceAllyData& data) { currentHealth = data.currentHealth; }
    bool IsDead() const { return currentHealth < 1; }

private:
    void AddFormationBoosts(const std::vector<std::shared_ptr<BuffEffectData>>& formationBuffs);

    std::string fighterID;
    std::string allyID;
    std::int32_t level = 0;
    std::int32_t currentHealth = 0;
    std::int32_t maxHealth = 0;
    FighterStatData baseStats;
    /// The player's own ally of this id. A teammate's ally in a group instance has none here, and
    /// then adds no bonus.
    std::shared_ptr<AllyItem> backingItem;
    std::vector<AbilityContentData> abilities;
    /// Base stats plus the formation's stat modifiers; totals are remembered, hence mutable.
    std::unique_ptr<StatModifierGroup> statBoosts;
};

/// One player's run through an instance, as the instance model keeps it.
class InstanceRun {
public:
    InstanceRun(const InstanceRunStateData& state, const std::shared_ptr<BaseInstance>& instance);

    void SetState(const InstanceRunStateData& state);
    /// Same party: each ally takes its record's health. Another party: the allies are rebuilt.
    void UpdateAllyStates(const std::vector<InstanceAllyData>& allyStates);

    const corvel::InstanceRef& InstanceRef() const { return instanceRef; }
    std::shared_ptr<BaseInstance> Instance() const { return instance.lock(); }
    const std::vector<std::string>& PlayerAbilityIDs() const { return playerAbilityIDs; }
    const std::vector<std::shared_ptr<InstanceAlly>>& Allies() const { return allies; }
    const std::vector<ItemQtyRef>& Loot() const { return loot; }
    const std::string& CurrentNodeID() const { return currentNodeID; }

    bool HasCompletedNode(const std::string& nodeID) const { return completedNodes.contains(nodeID); }
    bool HasTraveledNode(const std::string& nodeID) const { return traveledNodes.contains(nodeID); }
    const std::set<std::string>& GetCompletedNodes() const { return completedNodes; }
    const std::set<std::string>& GetTraveledNodes() const { return traveledNodes; }
    /// No ally above 0 health; a run without allies counts as dead.
    bool IsTeamDead() const;

private:
    corvel::InstanceRef instanceRef;
    std::vector<std::string> playerAbilityIDs;
    std::weak_ptr<BaseInstance> instance;
    std::set<std::string> completedNodes;
    std::set<std::string> traveledNodes;
    std::vector<std::shared_ptr<InstanceAlly>> allies;
    std::vector<ItemQtyRef> loot;
    std::string currentNodeID;
    std::vector<std::shared_ptr<BuffEffectData>> formationBuffs;
};

}  // namespace corvel
