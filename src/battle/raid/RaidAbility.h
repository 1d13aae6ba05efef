#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/abilities/Ability.h"
#include "battle/abilities/AbilityCollection.h"
#include "battle/fighters/IFighter.h"
#include "data/battle/AbilityRecords.h"
#include "data/world/RaidRecords.h"

namespace corvel {

/// The player attacking a raid boss: always alive, with no stats.
class RaidAbilitySource final : public IAbilitySource {
public:
    bool IsAlive() const override { return true; }
    std::string GetAbilitySourceID() const override { return "Raid Player"; }
};

/// An attack on a raid boss. The server computes its damage; in the client it only selects the boss's
/// team for its icon and description, and applies nothing.
class RaidAbility final : public Ability {
public:
    RaidAbility(RaidAbilitySource* source, std::shared_ptr<RaidAbilityData> data);

    /// Raid abilities come from raid content only.
    void SetData(std::shared_ptr<AbilityContentData> record) override;
    void SetRaidData(std::shared_ptr<RaidAbilityData> record);
    /// Throws: a raid ability gives no record back.
    std::shared_ptr<RaidAbilityData> GetRaidData() const;

    std::string ID() const override { return raidData->abilityID; }
    std::string DisplayName() const override { return raidData->displayName; }
    std::int32_t Cost() const { return raidData->cost; }

private:
    std::shared_ptr<RaidAbilityData> raidData;
};

/// A raid's hand: every ability at once, with no draw pile and no reshuffle.
class RaidAbilityCollection final : public AbstractAbilityCollection {
public:
    RaidAbilityCollection(int handSize, std::vector<Ability*> abilities, engine::Random& random)
        : AbstractAbilityCollection(AbilityCollectionType::Player, handSize, std::move(abilities), nullptr,
                                    random) {}

    /// Ignores the order and deals.
    void SetInitialState(const std::vector<std::uint8_t>& order) override;
    void DrawAbilitiesToHand() override;
};

/// The player's standing in one raid.
class RaidPlayer {
public:
    /// From the two records of a raid entry; records of another player or raid throw
    /// std::invalid_argument.
    RaidPlayer(const RaidPlayerData& player, const FirstTimeRaidPlayerData& firstTime);
    RaidPlayer(std::string charID, std::string raidContentID, std::int64_t damageContributed,
               std::set<std::int64_t> firstTimeRewardsTiers)
        : charID(std::move(charID)),
          raidContentID(std::move(raidContentID)),
          damageContributed(damageContributed),
          firstTimeRewardsTiers(std::move(firstTimeRewardsTiers)) {}

    const std::string& CharID() const { return charID; }
    const std::string& RaidContentID() const { return raidContentID; }
    std::int64_t DamageContributed() const { return damageContributed; }
    void UpdateDamageContributed(std::int64_t damage) { damageContributed = damage; }
    /// Reached by the damage so far, or earned before.
    bool WasFirstTimeRewardsTierEarned(std::int64_t tier) const {
        return damageContributed >= tier || firstTimeRewardsTiers.contains(tier);
    }

private:
    std::string charID;
    std::string raidContentID;
    std::int64_t damageContributed = 0;
    std::set<std::int64_t> firstTimeRewardsTiers;
};

}  // namespace corvel
