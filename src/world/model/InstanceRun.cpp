/*
 * Turns the records of a run into live model objects: an InstanceRun with the nodes, loot and
 * position of one player, and one InstanceAlly for each ally record. SetState replaces everything
 * from a full record, while UpdateAllyStates takes ally records alone and reuses the formation
 * buffs that the last SetState stored. Formation buffs enter an ally's stats only in its
 * constructor, so a changed formation takes effect through rebuilt allies.
 */
#include "world/model/InstanceRun.h"

#include <algorithm>

#include "battle/buffs/Buff.h"
#include "battle/buffs/StatModifierGroup.h"
#include "battle/effects/Effect.h"
#include "client/root/Corvel2.h"
#include "data/codex/Codex.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "world/model/BaseInstance.h"

namespace corvel {

InstanceAlly::InstanceAlly(const std::vector<std::shared_ptr<BuffEffectData>>& formationBuffs,
                           const InstanceAllyData& data)
    : fighterID(data.fighterID),
      allyID(data.allyID),
      level(data.level),
      currentHealth(data.currentHealth),
      maxHealth(data.maxHealth),
      abilities(data.abilities),
      statBoosts(std::make_unique<StatModifierGroup>()) {
    // Without a content record the base stats stay at their defaults, and the boosts then build on
    // those.
    if (const auto content = AllyContentData())
        baseStats = FighterStatData::FromBaseStatData(content->baseStats, level);
    backingItem = Corvel2::Instance().inventory().GetItem<AllyItem>(allyID);
    // Comes last because it hands baseStats to statBoosts, so they must be filled by now.
    AddFormationBoosts(formationBuffs);
}

InstanceAlly::~InstanceAlly() = default;

std::shared_ptr<corvel::AllyContentData> InstanceAlly::AllyContentData() const {
    return Codex::AllyBook().Lookup(allyID);
}

// Each record becomes an effect and then a buff just to read its stat modifier; a record that
// yields no EffectBuff or no StatBuff is skipped.
void InstanceAlly::AddFormationBoosts(const std::vector<std::shared_ptr<BuffEffectData>>& formationBuffs) {
    statBoosts->SetOriginalStats(baseStats);
    for (const auto& record : formationBuffs) {
        const auto effect = std::dynamic_pointer_cast<EffectBuff>(MakeEffect(record, nullptr));
        if (!effect) continue;
        const auto buff = std::dynamic_pointer_cast<StatBuff>(effect->CreateBuff(nullptr, nullptr));
        if (buff) statBoosts->AddStatModifier(buff->StatMod());
    }
}

std::int32_t InstanceAlly::GetBaseStat(StatType stat) const {
    return baseStats.GetStat(stat);
}

std::int32_t InstanceAlly::GetTotalStat(StatType stat) const {
    if (stat == StatType::Health) return maxHealth;
    const std::int32_t bonus = backingItem ? backingItem->GetBonusStatValue(stat) : 0;
    // Adds as unsigned so that an overflow wraps round instead of being undefined: 2147483647 plus
    // 1 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(statBoosts->GetStat(stat)) +
                                     static_cast<std::uint32_t>(bonus));
}

// The owner must not be null. It is kept as a weak pointer because the instance holds its run, and
// a strong pointer back would keep both alive.
InstanceRun::InstanceRun(const InstanceRunStateData& state, const std::shared_ptr<BaseInstance>& owner)
    : instanceRef(owner->InstanceRef()), instance(owner) {
    SetState(state);
}

void InstanceRun::SetState(const InstanceRunStateData& state) {
    playerAbilityIDs = state.playerAbilities;
    completedNodes = {state.completedNodes.begin(), state.completedNodes.end()};
    traveledNodes = {state.traveledNodes.begin(), state.traveledNodes.end()};
    // Must be set before the allies are built below, as their constructor reads it.
    formationBuffs = state.formationBuffs.value_or(std::vector<std::shared_ptr<BuffEffectData>>{});
    allies.clear();
    for (const auto& ally : state.allies)
        allies.push_back(std::make_shared<InstanceAlly>(formationBuffs, ally));
    loot = state.lootGained;
    currentNodeID = state.currentNode;
}

void InstanceRun::UpdateAllyStates(const std::vector<InstanceAllyData>& allyStates) {
    std::set<std::string> ids;
    std::set<std::string> own;
    for (const auto& ally : allies) own.insert(ally->AllyID());
    // The ids of both sides are merged, and a merged set no larger than the party means no new
    // ally. With allies a and b, a record for b alone gives 2 ids and updates b; records for b and
    // c give 3 and rebuild the party.
    ids = own;
    for (const auto& state : allyStates) ids.insert(state.allyID);
    if (allies.size() == ids.size()) {
        // The same party: only health changes. An ally without a record keeps its health.
        for (const auto& ally : allies) {
            const auto record = std::ranges::find(allyStates, ally->AllyID(), &InstanceAllyData::allyID);
            if (record != allyStates.end()) ally->UpdateState(*record);
        }
        return;
    }
    allies.clear();
    for (const auto& state : allyStates)
        allies.push_back(std::make_shared<InstanceAlly>(formationBuffs, state));
}

bool InstanceRun::IsTeamDead() const {
    return std::ranges::none_of(allies, [](const auto& ally) { return ally->CurrentHealth() > 0; });
}

}  // namespace corvel
