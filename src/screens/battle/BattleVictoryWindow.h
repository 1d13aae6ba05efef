#pragma once

#include <memory>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

namespace engine {
class Application;
class Node;
class RawImage;
class RowList;
}  // namespace engine

class Battle;
class CloseButton;
class RewardTile;
class StandardCorvelButtonSpawnerBehaviour;

/// The window that a won battle opens when it brought loot or rewards; leaving it in any way goes back
/// to the battle's instance.
class BattleVictoryWindowAsset final : public WindowUIAsset<BattleVictoryWindowAsset> {
public:
    static constexpr const char* SCENE = "BattleVictory";

    BattleVictoryWindowAsset(std::shared_ptr<corvel::Battle> battle, std::vector<ItemQtyRef> loot,
                             std::vector<ItemQtyRef> rewards)
        : battle(std::move(battle)), loot(std::move(loot)), rewards(std::move(rewards)) {}
    static std::shared_ptr<BattleVictoryWindowAsset> CreateAndShowInScene(
        std::shared_ptr<corvel::Battle> battle, std::vector<ItemQtyRef> loot,
        std::vector<ItemQtyRef> rewards) {
        return Show(std::move(battle), std::move(loot), std::move(rewards));
    }

    const std::shared_ptr<corvel::Battle>& Battle() const { return battle; }
    const std::vector<ItemQtyRef>& Loot() const { return loot; }
    const std::vector<ItemQtyRef>& Rewards() const { return rewards; }

    /// Escape leads back to the instance, as every other way out of the window does: closed alone, the
    /// window would leave the won battle on the screen with no way off it.
    void OnBackButtonPressed() override { OnLeave.Raise(); }
    engine::Event<> OnLeave;

private:
    std::shared_ptr<corvel::Battle> battle;
    std::vector<ItemQtyRef> loot;
    std::vector<ItemQtyRef> rewards;
};

/// The victory window's content: a section of reward tiles and one of loot tiles, each shown only when
/// it has something, and a continue button.
class BattleVictoryWindow final : public UIAssetRoot<BattleVictoryWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;
    /// Closes the window and reopens the battle's instance.
    void OnGoToInstance();

protected:
    void Awake() override;
    void OnSetup() override;

private:
    void Cleanup();

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> continueButton{this, "Continue"};
    engine::Widget<engine::Node> rewardGroup{this, "Rewards"};
    engine::Widget<engine::Node> lootGroup{this, "Loot"};
    engine::Widget<RewardTile> rewardTemplate{this, "Rewards/Tiles/RewardTile"};
    engine::Widget<RewardTile> lootTemplate{this, "Loot/Tiles/RewardTile"};
    engine::Widget<engine::RowList> rewardTiles{this, "Rewards/Tiles"};
    engine::Widget<engine::RowList> lootTiles{this, "Loot/Tiles"};
    std::vector<engine::Ref<CloseButton>> closeButtons;
    bool left = false;
};

/// Light behind the victory banner: two layers of one picture drift in opposite directions.
class VictoryLightingEffect final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

protected:
    void Update() override;

private:
    engine::Widget<engine::RawImage> layerA{this, "RaysA"};
    engine::Widget<engine::RawImage> layerB{this, "RaysB"};
};

void RegisterBattleScreenTypes(engine::Application& app);

}  // namespace corvel
