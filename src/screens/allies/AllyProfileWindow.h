#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

class AllyContentData;
class AllyItem;
class AllyPortrait;
class Item;
class ProfileEquipmentContent;
class ProfileInfoContent;
class ProfileShardRankContent;
class ProfileStat;
class ProfileTrainingRankContent;
class WindowFrameSpawner;

/// One held ally in full, where the player raises it: its portrait and stats, its level and abilities, its
/// shard and training ranks and its gear. Every panel is filled again whenever the ally changes.
class AllyProfileWindowAsset final : public WindowUIAsset<AllyProfileWindowAsset> {
public:
    static constexpr const char* SCENE = "AllyProfile";

    explicit AllyProfileWindowAsset(std::shared_ptr<const AllyContentData> ally) : ally(std::move(ally)) {}
    static std::shared_ptr<AllyProfileWindowAsset> CreateAndShowInScene(
        std::shared_ptr<const AllyContentData> allyToView) {
        return Show(std::move(allyToView));
    }

    const std::shared_ptr<const AllyContentData>& Ally() const { return ally; }

private:
    std::shared_ptr<const AllyContentData> ally;
};

class AllyProfileWindow final : public UIAssetRoot<AllyProfileWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

    /// Fills every panel from the player's state.
    void SetUpFromData();
    /// The held ally, found once and kept: the inventory changes it in place.
    const std::shared_ptr<AllyItem>& HeldAlly();

protected:
    void OnSetup() override;
    void Start() override;

private:
    void HandleInventoryUpdate(const std::shared_ptr<Item>& item);

    std::shared_ptr<const AllyContentData> allyContent;
    std::shared_ptr<AllyItem> allyItem;
    engine::Widget<ProfileInfoContent> infoContent{this, "LevelTab"};
    engine::Widget<WindowFrameSpawner> windowFrame{this, "Frame"};
    engine::Widget<ProfileEquipmentContent> equipContent{this, "EquipmentTab"};
    engine::Widget<ProfileShardRankContent> shardRankContent{this, "ShardsTab"};
    engine::Widget<ProfileTrainingRankContent> trainingRankContent{this, "TrainingTab"};
    engine::Widget<AllyPortrait> portrait{this, "PortraitWell/Portrait"};
    std::vector<engine::Ref<ProfileStat>> stats;
};

}  // namespace corvel
