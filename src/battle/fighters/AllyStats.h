#pragma once

#include <memory>

#include "battle/fighters/IFighter.h"

namespace corvel {

class AllyContentData;
class AllyItem;

/// An ally's content as the stats that ability descriptions read outside battle: its base stats.
class AllyFighterStats final : public IFighterStats {
public:
    explicit AllyFighterStats(std::shared_ptr<const AllyContentData> ally);

    std::int32_t GetTotalStat(StatType stat) const override;
    /// Descriptions outside battle show an unchanged multiplier.
    float GetAttackerDamageMod(EffectType) override { return 1.0f; }
    float GetDefenderDamageMod(EffectType) override { return 1.0f; }

private:
    std::shared_ptr<const AllyContentData> ally;
};

/// An owned ally as the stats that ability descriptions read: its stats at its level and ranks.
class FormationFighterStats final : public IFighterStats {
public:
    explicit FormationFighterStats(std::shared_ptr<const AllyItem> ally);

    std::int32_t GetTotalStat(StatType stat) const override;
    float GetAttackerDamageMod(EffectType) override { return 1.0f; }
    float GetDefenderDamageMod(EffectType) override { return 1.0f; }

private:
    std::shared_ptr<const AllyItem> ally;
};

}  // namespace corvel
