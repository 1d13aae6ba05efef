#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {
class Image;
class Node;
class Text;
}  // namespace corvel::engine

namespace corvel {

class LootViewController;
class RaidBattleController;
class RaidBattleScene;
class RaidSceneController;
struct RaidContentData;

/// The raid's heads-up display: its name, the time left in this occurrence, the resource that its attacks
/// spend as a bar, and a log of the player's strikes; its buttons open the leaderboard, the loot tiers and
/// the refill of the resource, and leave the raid.
class RaidUI final : public engine::Component {
public:
    /// The bar of the raid's resource: "stamina" or "honor" have an icon and a fill of their own.
    struct ResourceBar {
        std::string labelSyntax = "{0}/{1}";
        engine::Ref<engine::Image> staminaIcon;
        engine::Ref<engine::Image> honorIcon;
        engine::Ref<engine::Image> honorFill;
        engine::Ref<engine::Image> staminaFill;
        engine::Ref<engine::Text> label;
        engine::Ref<engine::Image> fill;
        std::string resourceItemID;

        void Describe(engine::Fields& fields);
        void Setup(const std::string& resourceItemID);
        /// Shows what the player holds of the resource; a resource not held leaves the bar as it was.
        void Update();
        /// The fill for a quantity out of a maximum: none of a maximum of none.
        static float FillOf(std::int64_t current, std::int64_t max);
    };

    /// The strikes, oldest first, for as long as the scene stays; the newest is scrolled into view.
    struct BattleLog {
        engine::Ref<engine::Node> content;
        engine::Ref<engine::Node> entry;

        void Describe(engine::Fields& fields);
        void Add(const std::string& logMessage);
    };

    void Describe(engine::Fields& fields) override;
    void Setup(const RaidContentData& raidContentData);

    /// The raid's scene, or none without a scene controller.
    std::shared_ptr<RaidBattleScene> Asset() const;
    void OnDoDamageAtRaid(std::int64_t damage, std::int64_t totalDamageContributed,
                          const std::vector<ItemQtyRef>& tierItemsGained,
                          const std::vector<ItemQtyRef>& abilityItemsGained);
    void OnClickLeaderBoardButton();
    void OnRaidLootTiers();
    void OnResourceRefill();
    void LeaveRaid();

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<RaidSceneController> raidSceneController;
    engine::Ref<RaidBattleController> raidBattleController;
    ResourceBar resourceBar;
    BattleLog battleLog;
    engine::Ref<engine::Text> raidNameLabel;
    engine::Ref<engine::Text> timeRemainingLabel;
    engine::Ref<LootViewController> lootViewController;
};

}  // namespace corvel
