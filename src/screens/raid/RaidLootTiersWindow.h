#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "data/world/RaidRecords.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "foundation/util/DateTime.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

namespace engine {
class Node;
class RectTransform;
class Text;
}  // namespace engine

class IItemDisplay;
class LootTierTile;
class RewardTile;
class StandardCorvelButtonSpawnerBehaviour;

/// What a raid pays for damage: the player's own tiers and the community's, each with the damage done so
/// far, the tiers reached drawn open and the others locked.
class RaidLootTiersWindowUIAsset final : public WindowUIAsset<RaidLootTiersWindowUIAsset> {
public:
    static constexpr const char* SCENE = "RaidLootTiers";

    /// Throws std::invalid_argument without a raid.
    RaidLootTiersWindowUIAsset(std::shared_ptr<const corvel::RaidContentData> raid, RaidDamageInfo damage);

    /// Asks the server for the two damage totals of the raid's occurrence, then opens the window. While one
    /// such question is on its way, from anywhere in the game, another press is dropped.
    static void LoadLootTiers(std::shared_ptr<const corvel::RaidContentData> raid, DateTime startTime);
    static std::shared_ptr<RaidLootTiersWindowUIAsset> CreateAndShowInScene(
        std::shared_ptr<const corvel::RaidContentData> raid, RaidDamageInfo damage) {
        return Show(std::move(raid), damage);
    }
    /// Whether a question for the totals is on its way.
    static bool RequestPending();

    const std::shared_ptr<const corvel::RaidContentData>& RaidContentData() const { return raidContentData; }
    const RaidDamageInfo& PlayerDamage() const { return playerDamage; }

private:
    std::shared_ptr<const corvel::RaidContentData> raidContentData;
    RaidDamageInfo playerDamage;
};

/// The root of "RaidLootTiers": a tab for the personal tiers and one for the community's; a tab's tiles are
/// made afresh each time it is shown, scrolled to the first.
class RaidLootTiers final : public UIAssetRoot<RaidLootTiersWindowUIAsset> {
public:
    enum class LootType : std::int32_t { None = 0, Personal = 1, Community = 2 };

    void Describe(engine::Fields& fields) override;

    /// Shows the tab's total and tiers; the tab already shown is left as it is.
    void SetLootContent(LootType lootType);
    void ClearContent();

    const std::vector<engine::Ref<LootTierTile>>& Tiles() const { return tiles; }

protected:
    void OnSetup() override;

private:
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> personalButton{this, "Personal"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> communityButton{this, "Community"};
    engine::Widget<engine::Text> totalDamageLabel{this, "TotalLabel"};
    engine::Widget<engine::Text> totalDamageText{this, "Total"};
    engine::Widget<engine::RectTransform> tileContent{this, "Tiers/Content"};
    engine::Ref<LootTierTile> unlockedTileTemplate;
    engine::Ref<LootTierTile> lockedTileTemplate;
    LootType currentLootType = LootType::None;
    std::vector<engine::Ref<LootTierTile>> tiles;
    glm::vec2 startPosition{0};
};

/// One tier: "Tier N", the damage it needs, and a reward tile for each of its rewards, the fixed ones first,
/// then those of its loot pool, one per name.
class LootTierTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void Setup(int index, const RaidDamageRewardsTier& tier);

    /// The tier's rewards as its tiles show them.
    static std::vector<std::shared_ptr<const IItemDisplay>> Rewards(const RaidDamageRewardsTier& tier);

private:
    engine::Widget<engine::Text> tierName{this, "TierName"};
    engine::Widget<engine::Text> damageThresholdText{this, "Threshold"};
    engine::Widget<engine::Node> rewardHolder{this, "Rewards"};
    engine::Ref<RewardTile> rewardTileTemplate;
};

}  // namespace corvel
