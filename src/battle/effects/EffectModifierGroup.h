#pragma once

#include <memory>
#include <vector>

#include "data/battle/AbilityRecords.h"

namespace corvel {

/// A fighter's damage modifiers, as attacker and as defender; damage-modifier buffs feed it.
class EffectModifierGroup {
public:
    void AddDamageModModifier(std::shared_ptr<DamageModifier> modifier);
    const std::vector<std::shared_ptr<DamageModifier>>& GetList(DamageModType type) const;
    /// The sum of the active modifiers of the effect type; inactive ones leave the list for good.
    float GetDamageMod(DamageModType type, EffectType effect);

private:
    std::vector<std::shared_ptr<DamageModifier>> attackerModifiers;
    std::vector<std::shared_ptr<DamageModifier>> defenderModifiers;
};

}  // namespace corvel
