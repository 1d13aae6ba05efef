#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/fighters/AbstractFighter.h"

namespace corvel {

class BattlePlayer;
class EffectBuff;
struct BattleServices;

/// One of the player's allies: a full fighter that acts on the player's choices.
class AllyFighter final : public AbstractFighter {
public:
    AllyFighter(const IFighterData& data, BattlePlayer* player, const std::shared_ptr<BattleLogger>& logger,
                const BattleServices& services);

    std::string AllyID;
    std::string AssetID;

    BattlePlayer* Player() const { return battlePlayer; }
    const BuffGroup& FormationBuffs() const { return formationBuffs; }
    /// Starts the formation's buffs on this ally for the whole battle.
    void CreateFormationBuffs(const std::vector<std::shared_ptr<EffectBuff>>& effects);

private:
    BuffGroup formationBuffs;
    BattlePlayer* battlePlayer;
};

}  // namespace corvel
