/*
 * Builds a fighter from its data record and carries out its attacks, stat totals, damage and
 * healing. Hurt and Heal raise their log event before they alter the health, and both ignore a
 * fighter that has none left. The log's handlers are added during construction, ahead of those
 * that other code attaches to the finished fighter.
 */
#include "battle/fighters/AbstractFighter.h"

#include <stdexcept>

#include "battle/abilities/Ability.h"
#include "battle/fighters/FighterAI.h"
#include "battle/log/BattleLog.h"
#include "data/battle/BattleNumbers.h"

namespace corvel {

AbstractFighter::AbstractFighter(const IFighterData& data, const std::shared_ptr<BattleLogger>& logger) {
    FighterID = data.FighterID().value_or("");
    TemplateID = data.TemplateID().value_or("");
    const auto stats = data.FighterStats();
    if (!stats) throw std::invalid_argument("A fighter needs stats: " + FighterID);
    StatMods.SetOriginalStats(*stats);
    Level = stats->GetLevel();
    currentHealth = data.CurrentHealth();
    DisplayName = data.DisplayName().value_or("");
    EquipmentStats = data.EquipmentStats();
    // An empty set stands in for missing equipment, so the pointer is filled for later readers.
    if (!EquipmentStats) EquipmentStats = std::make_shared<EquipmentSlotsStats>();
    if (const auto abilities = data.Abilities()) {
        for (const auto& record : *abilities) {
            auto ability = std::make_shared<corvel::Ability>(this, record, false);
            ability->OnCooldownChanged.Add(
                [this](corvel::Ability* changed) { OnAbilityCooldownChanged.Raise(changed); });
            Abilities.push_back(std::move(ability));
        }
    }
    if (logger) {
        OnHurt.Add(logger.get(), &BattleLogger::LogAbilityHurt);
        OnHeal.Add(logger.get(), &BattleLogger::LogAbilityHeal);
        OnFighterDead.Add(logger.get(), &BattleLogger::LogDeath);
    }
}

// Defined here, where FighterAI.h is included, because destroying the unique_ptr to it needs the
// complete type.
AbstractFighter::~AbstractFighter() = default;

FighterAI& AbstractFighter::AI() {
    if (!ai) throw std::logic_error("The fighter has no AI.");
    return *ai;
}

bool AbstractFighter::CanAttack(Battle&, corvel::Ability&) {
    return IsAlive() && !IsStunned();
}

void AbstractFighter::Attack(Battle& battle, corvel::Ability& ability, Index2 position) {
    // A stunned fighter neither uses the ability nor raises OnUseAbility.
    if (IsStunned()) return;
    const auto cells = ability.Use(battle, this, position);
    OnUseAbility.Raise(&ability, position, cells);
}

std::int32_t AbstractFighter::GetTotalStat(StatType stat) const {
    // The cast is needed because GetStat is called from a const method on a group it may update.
    const std::int32_t buffed = const_cast<StatModifierGroup&>(StatMods).GetStat(stat);
    const std::int32_t equipment = EquipmentStats ? EquipmentStats->GetStatTotal(stat) : 0;
    return SaturatingAdd32(buffed, equipment);
}

float AbstractFighter::GetAttackerDamageMod(EffectType effect) {
    return EffectMods.GetDamageMod(DamageModType::Attacker, effect);
}

float AbstractFighter::GetDefenderDamageMod(EffectType effect) {
    return EffectMods.GetDamageMod(DamageModType::Defender, effect);
}

// The battle log's handlers go as well, since they sit in OnHurt, OnHeal and OnFighterDead.
void AbstractFighter::RemoveHandlers() {
    OnFighterDead.Clear();
    OnFighterHealthChanged.Clear();
    OnBossHealthChanged.Clear();
    OnUseAbility.Clear();
    OnHurt.Clear();
    OnHeal.Clear();
}

void AbstractFighter::Hurt(IAbilitySource* source, const std::shared_ptr<DamageValues>& damageValues) {
    if (currentHealth <= 0 || !damageValues) return;
    OnHurt.Raise(source, this, damageValues);
    // Records the health really lost, as a negative number: a hit of 50 on 30 health gives -30. It
    // must be computed before the next line overwrites currentHealth.
    damageValues->amountChanged = -std::min(currentHealth, damageValues->hitPoints);
    currentHealth = std::max(0, SaturatingSubtract32(currentHealth, damageValues->hitPoints));
    OnFighterHealthChanged.Raise(this, damageValues);
    if (currentHealth == 0) OnFighterDead.Raise(this);
}

void AbstractFighter::Heal(IAbilitySource* source, std::int32_t healAmount) {
    if (currentHealth <= 0) return;
    // Listeners get the requested amount, not the capped one: a heal of 25 at 90 of 100 reports 25
    // and ends at 100.
    OnHeal.Raise(source, this, healAmount);
    currentHealth = SaturatingAdd32(currentHealth, healAmount);
    const std::int32_t total = TotalHealth();
    if (currentHealth > total) currentHealth = total;
}

void AbstractFighter::SetBossCurrentHealth(std::int32_t health) {
    currentHealth = std::max(health, 0);
    OnBossHealthChanged.Raise(this);
}

}  // namespace corvel
