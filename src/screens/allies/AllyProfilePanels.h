#pragma once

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

    engine::Ref<AllyItemInfoGrid> allyItemInfoGrid;
    engine::Ref<engine::RowList> abilityTileGroup;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> expBar;
    engine::Ref<engine::Node> expButtonFrame;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> expButton;
    engine::Ref<engine::Node> expCurrencyIcon;
    engine::Ref<engine::Text> expText;
    std::shared_ptr<AllyItem> ally;
    bool isReadyToShow = false;
};

/// What an ally's next rank brings: one of four displays, for stat increases, a new ability, an ability
/// that replaces the one in its slot, or several abilities.
class RankAbilityUpgradeContent final : public engine::Component {
public:
    using Effects = TrainingRankProgressionInfo::Effects;

    void Describe(engine::Fields& fields) override;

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

    engine::Ref<engine::Node> newAbilityDisplay;
    engine::Ref<ProfileAbilityTile> newAbilityTile;
    engine::Ref<engine::Node> upgradeAbilityDisplay;
    engine::Ref<ProfileAbilityTile> upgradeAbilityCurrentTile;
    engine::Ref<ProfileAbilityTile> upgradeAbilityUpgradeTile;
    engine::Ref<engine::Node> multiAbilitiesDisplay;
    engine::Ref<engine::RowList> abilitiesTileParent;
    engine::Ref<engine::Node> statsDisplay;
    engine::Ref<APEStatsTile> statsTile;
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

    engine::Ref<engine::Image> allyShardIcon;
    engine::Ref<engine::Text> currentRankText;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Text> progressText;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> purchaseNextRankButton;
    engine::Ref<engine::Text> nextRankText;
    engine::Ref<engine::Text> upgradeTypeText;
    engine::Ref<RankAbilityUpgradeContent> rankAbilitySection;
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

    /// Raised once a bought rank is in the inventory.
    engine::Event<> OnTrainingRankUp;

private:
    void ShowSeals(const std::vector<std::string>& sealIDs, const std::vector<std::int64_t>& costs);

    std::vector<engine::Ref<ItemTile>> requiredSealItemTiles;
    engine::Ref<engine::Text> currentRankText;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> purchaseNextRankButton;
    engine::Ref<engine::Text> nextRankText;
    engine::Ref<engine::Text> upgradeTypeText;
    engine::Ref<RankAbilityUpgradeContent> rankAbilitySection;
    std::string currentRankTextFormat = "Current Rank : {0}";
    std::string nextRankTextFormat = "Training Rank : {0}";
    std::shared_ptr<AllyItem> ally;
    bool ownsRequiredSeals = true;
};

}  // namespace corvel
