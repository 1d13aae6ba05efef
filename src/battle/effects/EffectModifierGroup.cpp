/*
 * Sorts damage modifiers into an attacker and a defender list and adds up those that match an
 * effect type. A list is pruned of inactive modifiers when its side is summed, so GetList may
 * still show some.
 */
#include "battle/effects/EffectModifierGroup.h"

namespace corvel {

void EffectModifierGroup::AddDamageModModifier(std::shared_ptr<DamageModifier> modifier) {
    // Nulls stop here, as GetDamageMod dereferences the entries.
    if (!modifier) return;
    auto& list = modifier->ModType() == DamageModType::Attacker ? attackerModifiers : defenderModifiers;
    list.push_back(std::move(modifier));
}

const std::vector<std::shared_ptr<DamageModifier>>& EffectModifierGroup::GetList(DamageModType type) const {
    return type == DamageModType::Attacker ? attackerModifiers : defenderModifiers;
}

float EffectModifierGroup::GetDamageMod(DamageModType type, EffectType effect) {
    auto& list = type == DamageModType::Attacker ? attackerModifiers : defenderModifiers;
    std::erase_if(list, [](const auto& modifier) { return !modifier->IsActive(); });
    float sum = 0.f;
    for (const auto& modifier : list) {
        if (modifier->Effect() == effect) sum += modifier->Value();
    }
    return sum;
}

}  // namespace corvel
