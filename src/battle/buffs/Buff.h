#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/battle/AbilityRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"

namespace corvel {

class AbstractFighter;
class Battle;
class Effect;
class IAbilitySource;

/// A timed state that an ability puts on a fighter: a stun, a taunt, damage or healing over time. It
/// lasts a number of its caster's team turns, and ends early when a colliding buff arrives or its caster
/// dies.
class Buff : public std::enable_shared_from_this<Buff> {
public:
    Buff(IAbilitySource* source, AbstractFighter* target, std::int32_t duration,
         std::vector<std::shared_ptr<Effect>> effects, BuffType type);
    virtual ~Buff() = default;

    engine::Event<> OnBuffStarted;
    engine::Event<> OnBuffEnded;

    /// Starts listening to the caster's death; call once the buff is held by a shared_ptr.
    void ListenToSource();

    BuffType Type() const { return type; }
    std::int32_t CurrentDuration() const { return currentDuration; }
    void SetCurrentDuration(std::int32_t value) { currentDuration = value; }
    IAbilitySource* GetSource() const { return source; }
    AbstractFighter* Target() const { return target; }

    virtual void Dispose();
    virtual void StartBuff();
    /// Applies each effect from the caster to the carrier, once per turn of the caster's team.
    virtual void ExecuteBuff(Battle& battle);
    virtual void EndBuff();
    virtual bool Collides(const Buff& other) const { return other.type == type; }
    virtual std::optional<std::string> GetTextureName() const;
    std::string ToString() const;

protected:
    BuffType type;
    std::int32_t currentDuration;
    std::vector<std::shared_ptr<Effect>> effects;
    IAbilitySource* source;
    AbstractFighter* target;
    AbstractFighter* listenedSource = nullptr;
};

/// A buff that changes one stat of its carrier through its own copy of the record's modifier.
class StatBuff final : public Buff {
public:
    StatBuff(IAbilitySource* source, AbstractFighter* target, std::int32_t duration,
             const std::shared_ptr<AbstractStatModifier>& statModifierTemplate);

    const std::shared_ptr<AbstractStatModifier>& StatMod() const { return statMod; }
    void StartBuff() override;
    void EndBuff() override;
    bool Collides(const Buff& other) const override;
    std::optional<std::string> GetTextureName() const override;

private:
    std::shared_ptr<AbstractStatModifier> statMod;
    StatType statType = StatType::None;
    bool isPositive = false;
};

/// A buff that changes the damage its carrier deals or takes, through its own copy of the modifier.
class DamageModBuff final : public Buff {
public:
    DamageModBuff(IAbilitySource* source, AbstractFighter* target, std::int32_t duration,
                  const DamageModifier& modifier);

    const std::shared_ptr<DamageModifier>& DamageMod() const { return damageMod; }
    void StartBuff() override;
    void EndBuff() override;
    bool Collides(const Buff&) const override { return false; }
    std::optional<std::string> GetTextureName() const override;

private:
    std::shared_ptr<DamageModifier> damageMod;
};

/// A fighter's active buffs, oldest first, and the buffs waiting for the end of the current team turn.
class BuffGroup {
public:
    engine::Event<const std::shared_ptr<Buff>&> OnBuffAdded;
    engine::Event<const std::shared_ptr<Buff>&> OnBuffRemoved;

    BuffGroup();
    ~BuffGroup();
    BuffGroup(const BuffGroup&) = delete;
    BuffGroup& operator=(const BuffGroup&) = delete;

    bool HasBuffOfType(BuffType type) const;
    void AddPendingBuff(std::shared_ptr<Buff> buff);
    void ApplyPendingBuffs();
    void AddBuffImmediately(std::shared_ptr<Buff> buff);
    /// Lowers the buffs cast by the source (all buffs without one) and ends those that run out.
    void RemoveDuration(std::int32_t amount, const AbstractFighter* source);

    const std::vector<std::shared_ptr<Buff>>& Buffs() const { return buffs; }
    const std::vector<std::shared_ptr<Buff>>& PendingBuffs() const { return pendingBuffs; }
    auto begin() const { return buffs.begin(); }
    auto end() const { return buffs.end(); }

private:
    void AddBuff(const std::shared_ptr<Buff>& buff);
    void Remove(const std::shared_ptr<Buff>& buff);

    std::vector<std::shared_ptr<Buff>> buffs;
    std::vector<std::shared_ptr<Buff>> pendingBuffs;
    /// Identifies this group's subscriptions to its buffs' end events.
    engine::Lifetime token;
};

/// The condition of a conditional effect: the target carries an active buff of one type.
class BuffConditional {
public:
    explicit BuffConditional(const BuffConditionData& data) : buffType(data.buffType) {}
    bool IsConditionMet(const AbstractFighter& target) const;
    BuffType Type() const { return buffType; }

private:
    BuffType buffType;
};

}  // namespace corvel
