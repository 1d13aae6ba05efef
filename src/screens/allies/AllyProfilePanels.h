#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/items/AllyProgression.h"
#include "data/items/ItemContentRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class Image;
class Node;
class RowList;
class Text;
}  // namespace corvel::engine

namespace corvel {

class APEStatsTile;
class AllyItem;
class AllyItemInfoGrid;
class ItemTile;
class ProfileAbilityTile;
class StandardCorvelButtonSpawnerBehaviour;

/// The experience an ally needs for its next level; 0 at the top level or without the level rule.
std::int64_t ExperienceRequired(const AllyItem& ally);
/// How far the experience bar is filled: the experience over what is needed, full once it is reached.
float ExperienceFill(const AllyItem& ally);

/// The ally profile's level panel: the level with the experience towards the next, the ally's traits and
/// one tile per ability. Its button opens the experience window until the experience is there, then buys
/// the level for its gold.
class ProfileInfoContent final : public engine::Component {
public:
    static constexpr const char* NOT_ENOUGH_GOLD = "You do not have enough gold";

    void Describe(engine::Fields& fields) override;

    /// Fills the panel for the ally; none shows the defaults.
    void SetAlly(std::shared_ptr<AllyItem> ally);
    /// No ally: "N/A", an empty bar, no traits and no tiles.
    void SetDefaultValues();
    void SetUpAbilityTiles();
    void LevelUpFailed(std::int16_t code, const std::optional<std::string>& msg);

    const std::shared_ptr<AllyItem>& Ally() const { return ally; }

protected:
    void Awake() override;

private:
    void PressLevelButton();

    engine::Widget<AllyItemInfoGrid> allyItemInfoGrid{this, "Traits"};
    engine::Widget<engine::RowList> abilityTileGroup{this, "Abilities"};
    engine::Widget<engine::Text> levelText{this, "Level/Value"};
    engine::Widget<engine::Image> expBar{this, "Experience/Fill"};
    engine::Widget<engine::Node> expButtonFrame{this, "LevelButton"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> expButton{this, "LevelButton/Button"};
    engine::Widget<engine::Node> expCurrencyIcon{this, "LevelButton/Gold"};
    engine::Widget<engine::Text> expText{this, "Experience/Text"};
    std::shared_ptr<AllyItem> ally;
    bool isReadyToShow = false;
};

/// What an ally's next rank brings: one of four displays, for stat increases, a new ability, an ability
/// that replaces the one in its slot, or several abilities.
class RankAbilityUpgradeContent final : public engine::Component {
public:
    using Effects = TrainingRankProgressionInfo::Effects;

    void SetAlly(std::shared_ptr<AllyItem> value) { ally = std::move(value); }
    void ClearAbilityDisplays();
    void SetUpNextRankStatEffectsDisplay(
        const std::vector<std::shared_ptr<AllyProgressionEffects::Stat>>& effects);
    void SetUpNextRankUpgradeAbilityDisplay(const AllyProgressionEffects::Ability& effect);
    void SetUpNextRankNewAbilityDisplay(const AllyProgressionEffects::Ability& effect);
    void SetUpNextRankMultiAbilityDisplay(
        const std::vector<std::shared_ptr<AllyProgressionEffects::Ability>>& effects);

    /// Clears the displays, names the next rank and shows what its effects bring: the type label reads
    /// "Stat Upgrade:", "New Ability:", "Ability Upgrade:" or "Abilities Upgrade:". Effects are none when the
    /// ally's content has no entry for that rank.
    void ShowNextRank(const std::optional<Effects>& effects, engine::Text& upgradeTypeText);

protected:
    void Awake() override;

private:
    void ShowAbility(ProfileAbilityTile& tile, const std::string& abilityID) const;

    engine::Widget<engine::Node> newAbilityDisplay{this, "NewAbility"};
    engine::Widget<ProfileAbilityTile> newAbilityTile{this, "NewAbility/Tile"};
    engine::Widget<engine::Node> upgradeAbilityDisplay{this, "Upgrade"};
    engine::Widget<ProfileAbilityTile> upgradeAbilityCurrentTile{this, "Upgrade/Current"};
    engine::Widget<ProfileAbilityTile> upgradeAbilityUpgradeTile{this, "Upgrade/Next"};
    engine::Widget<engine::Node> multiAbilitiesDisplay{this, "Several"};
    engine::Widget<engine::RowList> abilitiesTileParent{this, "Several"};
    engine::Widget<engine::Node> statsDisplay{this, "Stats"};
    engine::Widget<APEStatsTile> statsTile{this, "Stats"};
    std::shared_ptr<AllyItem> ally;
};

/// The shard rank: the rank held, the shards held against those the next rank needs with its gold price,
/// what the next rank brings, and the button that buys it. The server decides whether the price is met.
class ProfileShardRankContent final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void SetAlly(std::shared_ptr<AllyItem> ally);
    void PurchaseNextShardRank();

protected:
    void Awake() override;

private:
    void ShowCurrentRank(std::int32_t rank, std::int64_t held, std::int64_t needed, std::int64_t gold);
    void ShowPurchaseError(std::int16_t code, const std::optional<std::string>& reason);

    engine::Widget<engine::Image> allyShardIcon{this, "Icon"};
    engine::Widget<engine::Text> currentRankText{this, "Current"};
    engine::Widget<engine::Image> progressBar{this, "Fill"};
    engine::Widget<engine::Text> progressText{this, "Count"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> purchaseNextRankButton{this, "Purchase/Button"};
    engine::Widget<engine::Text> nextRankText{this, "Next"};
    engine::Widget<engine::Text> upgradeTypeText{this, "Kind"};
    engine::Widget<RankAbilityUpgradeContent> rankAbilitySection{this, "Preview"};
    std::string currentRankTextFormat = "Current Shard Rank : {0}";
    std::string progressTextFormat = "{0}/{1}";
    std::string nextRankTextFormat = "Shard Rank : {0}";
    std::shared_ptr<AllyItem> ally;
};

/// The training rank: the rank held, the three seals the next rank needs (held against needed) with its
/// gold price, what the next rank brings, and the button that buys it once every seal shown is held.
class ProfileTrainingRankContent final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void SetAlly(std::shared_ptr<AllyItem> ally);
    void PurchaseNextTrainingRank();
    bool OwnsRequiredSeals() const { return ownsRequiredSeals; }
    /// The class seal's tile, then the lesser and the greater seal's.
    std::array<ItemTile*, 3> RequiredSealItemTiles() const {
        return {classSealTile.Get(), lesserSealTile.Get(), greaterSealTile.Get()};
    }

    /// Raised once a bought rank is in the inventory.
    engine::Event<> OnTrainingRankUp;

private:
    void ShowSeals(const std::vector<std::string>& sealIDs, const std::vector<std::int64_t>& costs);

    engine::Widget<ItemTile> classSealTile{this, "Seals/Class"};
    engine::Widget<ItemTile> lesserSealTile{this, "Seals/Lesser"};
    engine::Widget<ItemTile> greaterSealTile{this, "Seals/Greater"};
    engine::Widget<engine::Text> currentRankText{this, "Current"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> purchaseNextRankButton{this, "Purchase/Button"};
    engine::Widget<engine::Text> nextRankText{this, "Next"};
    engine::Widget<engine::Text> upgradeTypeText{this, "Kind"};
    engine::Widget<RankAbilityUpgradeContent> rankAbilitySection{this, "Preview"};
    std::string currentRankTextFormat = "Current Rank : {0}";
    std::string nextRankTextFormat = "Training Rank : {0}";
    std::shared_ptr<AllyItem> ally;
    bool ownsRequiredSeals = true;
};

}  // namespace corvel
