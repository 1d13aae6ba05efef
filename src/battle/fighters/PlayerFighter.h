#pragma once

#include <string>

#include "battle/fighters/IFighter.h"

namespace corvel {

/// The player's hero in battle: a body-less source of the player's own abilities. It has no stats, is
/// never hurt and never stunned.
class PlayerFighter final : public IFighter {
public:
    explicit PlayerFighter(FighterAI& ai) : ai(ai) {}

    FighterAI& AI() override { return ai; }
    bool CanAttack(Battle&, Ability&) override { return true; }
    void Attack(Battle& battle, Ability& ability, Index2 position) override;
    bool IsAlive() const override { return true; }
    std::string GetAbilitySourceID() const override { return "Player"; }
    std::int32_t GetTotalStat(StatType) const override { return 0; }
    float GetAttackerDamageMod(EffectType) override { return 0.f; }
    float GetDefenderDamageMod(EffectType) override { return 0.f; }

private:
    FighterAI& ai;
};

}  // namespace corvel
