#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class Text;
}

namespace corvel {

class Item;
class ProfileStat;
class StandardCorvelButtonSpawnerBehaviour;

/// Fills each row with the hero's value of its stat (0 when the hero lacks it) and the bonus of the gear
/// the hero wears.
void ShowHeroStats(const std::vector<engine::Ref<ProfileStat>>& rows);

/// The profile's Info tab: level, power level, guild and rank, the stat points left and the stat rows,
/// with the buttons to the bonuses, achievements, stat point and all-stats windows. It follows the hero
/// and the inventory while it exists.
class PlayerProfileInfo final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnCharacterChanged();
    void OnItemUpdated(const std::shared_ptr<Item>& item);

    engine::Ref<StandardCorvelButtonSpawnerBehaviour> bonusesButton;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> achievementsButton;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> statPointDistributionButton;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> allStatsButton;
    engine::Ref<engine::Text> playerLevel;
    engine::Ref<engine::Text> powerLevel;
    engine::Ref<engine::Text> playerGuild;
    engine::Ref<engine::Text> guildRank;
    engine::Ref<engine::Text> spAvailible;
    std::vector<engine::Ref<ProfileStat>> stats;
};

}  // namespace corvel
