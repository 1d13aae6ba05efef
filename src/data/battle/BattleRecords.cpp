#include "data/battle/BattleRecords.h"

#include <unordered_set>

namespace corvel {

void BoardData::Describe(engine::Fields& fields) {
    fields("width", width);
    fields("height", height);
}

void BattleWaveData::Describe(engine::Fields& fields) {
    fields("enemies", enemies);
}

void BattleContentData::Describe(engine::Fields& fields) {
    fields("instanceID", instanceID);
    fields("battleID", battleID);
    fields("assetID", assetID);
    fields("waves", waves);
    fields("board", board);
}

std::int32_t BattleContentData::NumEnemies() const {
    std::unordered_set<const IFighterData*> distinct;
    for (const auto& wave : waves) {
        if (!wave) continue;
        for (const auto& enemy : wave->enemies)
            if (enemy) distinct.insert(enemy.get());
    }
    return static_cast<std::int32_t>(distinct.size());
}

void BattleStateData::Describe(engine::Fields& fields) {
    fields("battleID", battleID);
    fields("instanceNodeID", instanceNodeID);
    fields("playerAbilities", playerAbilities);
    fields("allies", allies);
    fields("cachedCharacter", cachedCharacter);
    fields("playerAbilityOrder", playerAbilityOrder);
    fields("allyAbilityOrder", allyAbilityOrder);
    fields("formationBuffs", formationBuffs);
}

}  // namespace corvel
