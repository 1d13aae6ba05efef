/*
 * Holds the state that allies and enemies share and announces changes to it through events. Hurt
 * raises OnHurt, lowers the health, raises OnFighterHealthChanged and, at zero, OnFighterDead, in
 * that order. SetHealth changes the same number silently, while SetBossCurrentHealth raises
 * OnBossHealthChanged alone. Stat totals are worked out anew on each call from StatMods and
 * EquipmentStats.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/buffs/Buff.h"
#include "battle/buffs/StatModifierGroup.h"
#include "battle/effects/EffectModifierGroup.h"
#include "battle/fighters/IFighter.h"
#include "data/battle/FighterRecords.h"
#include "engine/core/Event.h"

namespace corvel {

class Ability;
class BattleLogger;

/// The common fighter of the board, ally or enemy: identity, stats, health, buffs, abilities, and the
/// events the battle log and the view listen to. The battle log subscribes first.
class AbstractFighter : public IFighter, public std::enable_shared_from_this<AbstractFighter> {
public:
    // Throws std::invalid_argument when the data has no stats. A null logger is accepted and
    // leaves the fighter unlogged.
    AbstractFighter(const IFighterData& data, const std::shared_ptr<BattleLogger>& logger);
    ~AbstractFighter() override;
    // Abilities are built with this fighter's address and their cooldown handlers capture it, so a
    // copy would share abilities that point back to the first fighter.
    AbstractFighter(const AbstractFighter&) = delete;
    AbstractFighter& operator=(const AbstractFighter&) = delete;

    // The values passed by Hurt already have amountChanged filled in, and Health() already returns
    // the new number.
    engine::Event<AbstractFighter*, const std::shared_ptr<DamageValues>&> OnFighterHealthChanged;
    engine::Event<AbstractFighter*> OnBossHealthChanged;
    // Raised by Hurt when health reaches zero; further hits on the dead fighter return early, so
    // they do not raise it again.
    engine::Event<AbstractFighter*> OnFighterDead;
    // Raised after the ability has been used, with the cells that its Use returned.
    engine::Event<Ability*, Index2, const std::vector<Index2>&> OnUseAbility;
    // Raised while Health() still has the value from before the hit.
    engine::Event<IAbilitySource*, AbstractFighter*, std::shared_ptr<DamageValues>> OnHurt;
    engine::Event<IAbilitySource*, AbstractFighter*, std::int32_t> OnHeal;
    // Passes on the cooldown event of each ability created in the constructor.
    engine::Event<Ability*> OnAbilityCooldownChanged;

    std::string DisplayName;
    FighterRaces Races;
    std::vector<std::shared_ptr<corvel::Ability>> Abilities;
    std::int32_t Level = 0;
    StatModifierGroup StatMods;
    EffectModifierGroup EffectMods;
    std::shared_ptr<EquipmentSlotsStats> EquipmentStats;
    BuffGroup Buffs;
    std::string FighterID;
    std::string TemplateID;

    std::int32_t Health() const { return currentHealth; }
    // Clamps at zero, so -5 becomes 0, but does not cap at TotalHealth.
    void SetHealth(std::int32_t value) { currentHealth = std::max(value, 0); }

    // This is the ceiling that Heal applies, so it moves with health buffs and equipment.
    std::int32_t TotalHealth() const { return GetTotalStat(StatType::Health); }
    std::int32_t TotalPhysicalAttack() const { return GetTotalStat(StatType::PhysicalAttack); }
    std::int32_t TotalPhysicalDefense() const { return GetTotalStat(StatType::PhysicalDefense); }
    std::int32_t TotalMagicAttack() const { return GetTotalStat(StatType::MagicAttack); }
    std::int32_t TotalMagicDefense() const { return GetTotalStat(StatType::MagicDefense); }
    std::int32_t TotalLuck() const { return GetTotalStat(StatType::Luck); }
    std::int32_t TotalCritChance() const { return GetTotalStat(StatType::CritChance); }
    std::int32_t TotalCritDamage() const { return GetTotalStat(StatType::CritDamage); }
    std::int32_t TotalCritMitigation() const { return GetTotalStat(StatType::CritMitigation); }
    std::int32_t TotalGlanceChance() const { return GetTotalStat(StatType::GlanceChance); }
    std::int32_t TotalGlanceDamage() const { return GetTotalStat(StatType::GlanceDamage); }
    std::int32_t TotalGlanceMitigation() const { return GetTotalStat(StatType::GlanceMitigation); }

    FighterAI& AI() override;
    bool CanAttack(Battle& battle, corvel::Ability& ability) override;
    void Attack(Battle& battle, corvel::Ability& ability, Index2 position) override;
    bool IsAlive() const override { return currentHealth > 0; }
    std::string GetAbilitySourceID() const override { return FighterID; }
    /// The stat with its buffs, plus the equipment bonus, which buffs never scale.
    std::int32_t GetTotalStat(StatType stat) const override;
    float GetAttackerDamageMod(EffectType effect) override;
    float GetDefenderDamageMod(EffectType effect) override;
    virtual void RemoveHandlers();

    bool IsStunned() const { return Buffs.HasBuffOfType(BuffType::Stun); }
    // Does nothing for null values or a fighter without health.
    void Hurt(IAbilitySource* source, const std::shared_ptr<DamageValues>& damageValues);
    void Heal(IAbilitySource* source, std::int32_t healAmount);
    /// Health from the server in a co-operative boss battle; raises no death.
    void SetBossCurrentHealth(std::int32_t health);

protected:
    /// Enemies own their AI; allies share the player's.
    std::unique_ptr<FighterAI> ownAI;
    // Does not own its target. It stays null until a derived class sets it, and AI() throws
    // std::logic_error while it is null.
    FighterAI* ai = nullptr;
    std::int32_t currentHealth = 0;
};

}  // namespace corvel
