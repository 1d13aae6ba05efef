/*
 * Sets up an ally on top of the common fighter and starts its formation buffs. The AI is borrowed
 * from the player, and without a player it stays unset.
 */
#include "battle/fighters/AllyFighter.h"

#include "battle/core/BattleServices.h"
#include "battle/effects/Effect.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/FighterAI.h"

namespace corvel {

AllyFighter::AllyFighter(const IFighterData& data, BattlePlayer* player,
                         const std::shared_ptr<BattleLogger>& logger, const BattleServices& services)
    : AbstractFighter(data, logger), battlePlayer(player) {
    AllyID = TemplateID;
    if (player) ai = &player->AI();
    // A found ally replaces the name taken from the fighter data, even with an empty one if it has
    // none.
    if (data.FighterType() == CachedFighterType::Ally && services.findAlly) {
        if (const auto ally = services.findAlly(AllyID)) {
            AssetID = ally->battleAssetID.value_or("");
            DisplayName = ally->displayName.value_or("");
            Races = {ally->race};
        }
    }
}

void AllyFighter::CreateFormationBuffs(const std::vector<std::shared_ptr<EffectBuff>>& effects) {
    std::vector<std::shared_ptr<Buff>> created;
    for (const auto& effect : effects) {
        if (!effect) continue;
        if (auto buff = effect->CreateBuff(nullptr, this)) created.push_back(std::move(buff));
    }
    // These go into a group apart from Buffs, so IsStunned does not look at them.
    for (const auto& buff : created) formationBuffs.AddBuffImmediately(buff);
}

}  // namespace corvel
