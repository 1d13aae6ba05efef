/*
 * Builds raid attacks from raid records and deals them into a hand. A RaidAbility is fed through
 * SetRaidData alone and carries one effects component aimed at the opposing team.
 * RaidAbilityCollection moves ability pointers from its list to the hand, raising an event for
 * each.
 */
#include "battle/raid/RaidAbility.h"

#include <stdexcept>

namespace corvel {

RaidAbility::RaidAbility(RaidAbilitySource* source, std::shared_ptr<RaidAbilityData> data)
    : Ability(source, false) {
    SetRaidData(std::move(data));
}

void RaidAbility::SetData(std::shared_ptr<AbilityContentData>) {
    throw std::logic_error("Cannot set raid ability from normal ability content.");
}

void RaidAbility::SetRaidData(std::shared_ptr<RaidAbilityData> record) {
    // A null record becomes a default one, because ID, DisplayName and Cost read raidData without
    // a check.
    raidData = record ? std::move(record) : std::make_shared<RaidAbilityData>();
    auto targeting = std::make_shared<TeamTargetingData>();
    targeting->teamTarget = TeamTargetType::Opponent;
    auto component = std::make_shared<TargetedEffectsData>();
    component->targetingData = targeting;
    auto effects = std::make_shared<TargetedEffects>(this);
    effects->SetData(component);
    abilityComponents = {effects};
}

std::shared_ptr<RaidAbilityData> RaidAbility::GetRaidData() const {
    throw std::logic_error("RaidAbility does not GIVE data.");
}

RaidPlayer::RaidPlayer(const RaidPlayerData& player, const FirstTimeRaidPlayerData& firstTime) {
    if (player.charID != firstTime.charID) throw std::invalid_argument("argument CharIDs don't match");
    if (player.raidContentID != firstTime.raidContentID)
        throw std::invalid_argument("argument raidContentIDs don't match");
    charID = player.charID;
    raidContentID = player.raidContentID;
    damageContributed = player.damageContributed;
    firstTimeRewardsTiers = {firstTime.firstTimeRewardsTiers.begin(), firstTime.firstTimeRewardsTiers.end()};
}

void RaidAbilityCollection::SetInitialState(const std::vector<std::uint8_t>&) {
    DrawAbilitiesToHand();
}

void RaidAbilityCollection::DrawAbilitiesToHand() {
    // With handSize 5, 2 in hand and 4 left, min(3, 4) deals 3. A full hand or an empty list
    // leaves the loop nothing to do.
    const int count = std::min(handSize - static_cast<int>(hand.size()), static_cast<int>(abilities.size()));
    for (int i = 0; i < count; ++i) {
        Ability* ability = abilities.front();
        // Leaves the list before the event, so listeners find the ability in the hand alone.
        abilities.erase(abilities.begin());
        hand.push_back(ability);
        OnDrawAbility.Raise(ability);
    }
}

}  // namespace corvel
