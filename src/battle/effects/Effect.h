#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/buffs/Buff.h"
#include "battle/fighters/IFighter.h"
#include "data/battle/AbilityRecords.h"
#include "engine/core/Random.h"

namespace corvel {

class Ability;
class AbstractFighter;
class Battle;
class IAbilityComponent;

/// An icon of the ability-icon sheet with a short text (a number) beside it.
struct IconData {
    std::string textureName;
    std::string text;
};

/// What an ability does to one target: damage, healing, a buff, a conditional effect or a move. Built
/// from its content record with its owning component, and holding no battle state.
class Effect {
public:
    virtual ~Effect() = default;

    IAbilityComponent* Parent() const { return parent; }
    void SetParent(IAbilityComponent* component) { parent = component; }
    corvel::Ability* Ability() const;

    /// Stores the record and lets the effect set itself up from it.
    void SetData(std::shared_ptr<EffectData> record, int depth = 0);
    const std::shared_ptr<EffectData>& GetData() const { return data; }

    /// Logs the use on the target, then executes.
    virtual void Apply(Battle& battle, IAbilitySource* source, AbstractFighter& target);
    virtual void ExecuteEffect(Battle& battle, IAbilitySource* source, AbstractFighter& target) = 0;
    virtual std::string GetDescription(IFighterStats* stats);
    virtual std::optional<IconData> GetIconData(IFighterStats* stats);

protected:
    virtual void SetUpFromData(int depth) {}
    /// The record's description with the number in place of "{0}". The text comes from the server, so it
    /// is never used as a format.
    std::string DescriptionWith(std::int32_t number) const;

    std::shared_ptr<EffectData> data;
    IAbilityComponent* parent = nullptr;
};

/// The attack-against-defence formula shared by physical and magic damage.
class EffectDamage : public Effect {
public:
    static constexpr float CRIT_CHANCE_PER_POINT = 0.0003f;
    static constexpr float GLANCE_CHANCE_PER_POINT = 0.0003f;
    static constexpr float CRIT_SEVERITY_PER_POINT = 0.0003f;
    static constexpr float GLANCE_SEVERITY_PER_POINT = 0.0003f;
    static constexpr float CRIT_BASE = 1.5f;
    static constexpr float GLANCE_BASE = 0.5f;
    static constexpr float MIN_CRIT_BOUND = 1.05f;
    static constexpr float MIN_GLANCE_BOUND = 0.1f;
    static constexpr float MAX_GLANCE_BOUND = 0.95f;
    static constexpr float LUCK_STEP = 0.15f;
    static constexpr float LUCK_FLOOR = 0.02f;
    static constexpr std::int32_t DEFENSE_FLOOR = 10;
    static constexpr float DEFENSE_SHARE = 0.9f;

    void ExecuteEffect(Battle& battle, IAbilitySource* source, AbstractFighter& target) override;

    std::int32_t CalculateEffectDamage(engine::Random& random, AbstractFighter& source,
                                       AbstractFighter& target, DamageType& kind);
    static std::int32_t CalculatePiercedDefense(std::int32_t initialDefense, std::int32_t pierce);
    /// The share of the attack left after defence, for a whole-number attack.
    static float CalculateBaseDamage(std::int32_t sourceAttack, std::int32_t targetDefense);
    float CalculateDamageMod(EffectType type, AbstractFighter& source, AbstractFighter& target);
    static float CalculateCritOrGlanceMod(engine::Random& random, AbstractFighter& source,
                                          AbstractFighter& target, DamageType& kind);
    static std::int32_t CalculateStatWithPlayerStatsAndEquipmentBonuses(AbstractFighter& ally, StatType stat);

    float DamageModifier() const { return damageModifier; }

protected:
    static float BaseDamage(float attack, std::int32_t defense);
    void SetUpFromData(int depth) override;
    virtual std::int32_t GetSourceAttack(AbstractFighter& source) = 0;
    virtual std::int32_t GetTargetDefense(AbstractFighter& target) = 0;
    virtual std::int32_t GetSourceDefensePierce(AbstractFighter& source) = 0;
    virtual EffectType GetEffectType() const = 0;

    float damageModifier = 1.f;
};

class EffectPhysicalDamage final : public EffectDamage {
public:
    std::int32_t GetTotalPhysicalAttackModded(IFighterStats* stats) const;
    std::string GetDescription(IFighterStats* stats) override;
    std::optional<IconData> GetIconData(IFighterStats* stats) override;

private:
    std::int32_t GetSourceAttack(AbstractFighter& source) override;
    std::int32_t GetTargetDefense(AbstractFighter& target) override;
    std::int32_t GetSourceDefensePierce(AbstractFighter& source) override;
    EffectType GetEffectType() const override { return EffectType::PhysicalDamage; }
};

class EffectMagicDamage final : public EffectDamage {
public:
    std::int32_t GetTotalMagicAttackModded(IFighterStats* stats) const;
    std::string GetDescription(IFighterStats* stats) override;
    std::optional<IconData> GetIconData(IFighterStats* stats) override;

private:
    std::int32_t GetSourceAttack(AbstractFighter& source) override;
    std::int32_t GetTargetDefense(AbstractFighter& target) override;
    std::int32_t GetSourceDefensePierce(AbstractFighter& source) override;
    EffectType GetEffectType() const override { return EffectType::MagicDamage; }
};

class EffectHeal final : public Effect {
public:
    void ExecuteEffect(Battle& battle, IAbilitySource* source, AbstractFighter& target) override;
    std::int32_t GetHealAmount() const;
    std::optional<IconData> GetIconData(IFighterStats* stats) override;

protected:
    void SetUpFromData(int depth) override;
};

/// Puts a buff on the target's pending list; it becomes active at the end of the team turn.
class EffectBuff final : public Effect {
public:
    void ExecuteEffect(Battle& battle, IAbilitySource* source, AbstractFighter& target) override;
    /// None for an undefined type.
    std::shared_ptr<Buff> CreateBuff(IAbilitySource* source, AbstractFighter* target);
    static bool IsValidBuffType(BuffType type) { return type != BuffType::Undefined; }

    BuffType Type() const { return type; }
    std::int32_t Duration() const { return duration; }
    std::optional<IconData> GetStatIconData() const;
    std::int32_t GetTotalPhysicalAttackModded(IFighterStats* stats) const;
    std::int32_t GetTotalMagicAttackModded(IFighterStats* stats) const;
    std::string GetDescription(IFighterStats* stats) override;
    std::optional<IconData> GetIconData(IFighterStats* stats) override;

protected:
    void SetUpFromData(int depth) override;

private:
    float NestedDamageModifier(EffectType kind) const;

    BuffType type = BuffType::Undefined;
    std::int32_t duration = 0;
    std::optional<std::vector<std::shared_ptr<Effect>>> effects;
    std::shared_ptr<AbstractStatModifier> statModifier;
    std::shared_ptr<corvel::DamageModifier> damageModifier;
};

/// Runs its effect only on a target that carries a buff of the condition's type.
class EffectConditional final : public Effect {
public:
    void ExecuteEffect(Battle& battle, IAbilitySource* source, AbstractFighter& target) override;
    std::string GetDescription(IFighterStats* stats) override;
    std::optional<IconData> GetIconData(IFighterStats* stats) override;

protected:
    void SetUpFromData(int depth) override;

private:
    std::optional<BuffConditional> condition;
    std::shared_ptr<Effect> onSuccessEffect;
};

/// Makes the battle effect of a record with its owning component (none for formation buffs). Nesting
/// deeper than a sane limit is refused: the records come from the server.
std::shared_ptr<Effect> MakeEffect(const std::shared_ptr<EffectData>& record, IAbilityComponent* parent,
                                   int depth = 0);

}  // namespace corvel
