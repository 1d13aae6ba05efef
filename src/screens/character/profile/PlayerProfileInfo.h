#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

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

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> bonusesButton{this, "Bonuses"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> achievementsButton{this, "Achievements"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> statPointDistributionButton{this, "SpendPoints"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> allStatsButton{this, "AllStats"};
    engine::Widget<engine::Text> playerLevel{this, "LevelValue"};
    engine::Widget<engine::Text> powerLevel{this, "PowerValue"};
    engine::Widget<engine::Text> playerGuild{this, "GuildValue"};
    engine::Widget<engine::Text> guildRank{this, "RankValue"};
    engine::Widget<engine::Text> spAvailible{this, "PointsValue"};
    std::vector<engine::Ref<ProfileStat>> stats;
};

}  // namespace corvel
