#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/battle/AbilityRecords.h"
#include "data/battle/Index2.h"
#include "data/battle/Stats.h"
#include "engine/core/Enum.h"

namespace corvel {

class Ability;
class Battle;
class FighterAI;

CORVEL_ENUM(DamageType, std::int32_t, None = 0, Crit = 1, Glance = 2)

/// One hit: computed by the damage effect, completed by the fighter it lands on, and shared with the log
/// record and the view, which read it after the fighter has filled in what the hit removed.
struct DamageValues {
    std::int32_t hitPoints = 0;
    /// Minus the health the hit removed.
    std::int32_t amountChanged = 0;
    DamageType damageType = DamageType::None;
};

/// Anything that uses abilities: fighters, the player's hero, a raid's attacker.
class IAbilitySource {
public:
    virtual ~IAbilitySource() = default;
    virtual bool IsAlive() const = 0;
    /// The id written into log records.
    virtual std::string GetAbilitySourceID() const = 0;
};

/// Stat lookups for damage and descriptions.
class IFighterStats {
public:
    virtual ~IFighterStats() = default;
    virtual std::int32_t GetTotalStat(StatType stat) const = 0;
    virtual float GetAttackerDamageMod(EffectType effect) = 0;
    virtual float GetDefenderDamageMod(EffectType effect) = 0;
};

/// A combatant that takes turns.
class IFighter : public IAbilitySource, public IFighterStats {
public:
    virtual FighterAI& AI() = 0;
    virtual bool CanAttack(Battle& battle, Ability& ability) = 0;
    virtual void Attack(Battle& battle, Ability& ability, Index2 position) = 0;
};

}  // namespace corvel
