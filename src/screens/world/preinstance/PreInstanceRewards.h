#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Widget.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/text/Text.h"
#include "screens/items/RewardTile.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class RowList;
}

namespace corvel {

class BaseGroupInstanceContentData;
class BaseInstanceContentData;
class IItemDisplay;
class SoloInstanceContentData;
class WindowFrameSpawner;
struct InstanceNodeData;

using ItemDisplayList = std::vector<std::shared_ptr<const IItemDisplay>>;

/// One tab of the rewards window: its caption, its button and the scroll view of its tiles.
struct PreInstanceRewardsDisplayTab {
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> rewardsContent;
    /// The tiles under the content, copies of the window's tile source.
    engine::Ref<engine::RowList> tiles;
    glm::vec3 startPos{0};

    void Describe(engine::Fields& fields);
    /// One tile per display name, the first of each name, under the tab's content.
    void Setup(const ItemDisplayList& rewards, const RewardTile& rewardTileSource);
    /// Shows or hides the tab; a shown tab is back at its start.
    void Show(bool show);
};

/// The window's three tabs.
enum class RewardTab { First = 1, Second = 2, Third = 3 };

struct PreInstanceRewardsTabHolder {
    PreInstanceRewardsDisplayTab firstTab, secondTab, thirdTab;

    void Describe(engine::Fields& fields);
    std::array<std::pair<RewardTab, PreInstanceRewardsDisplayTab*>, 3> Entries() {
        return {
            {{RewardTab::First, &firstTab}, {RewardTab::Second, &secondTab}, {RewardTab::Third, &thirdTab}}};
    }
};

/// What the rewards window shows for one kind of instance: its captions and each tab's list.
class AbstractInstanceRewardsDisplayInfo {
public:
    static constexpr std::string_view SOLO_TITLE = "Rewards";
    static constexpr std::string_view FIRST_TIME = "First Time";
    static constexpr std::string_view BOSS = "Boss";
    static constexpr std::string_view NODE_REWARDS = "Node Rewards";
    static constexpr std::string_view HUNDRED_PERCENT = "100%";

    virtual ~AbstractInstanceRewardsDisplayInfo() = default;
    virtual void SetDisplayInfo(WindowFrameSpawner* spawner, PreInstanceRewardsTabHolder& tabHolder) = 0;
    /// A new list each call; an unknown tab gives an empty one.
    virtual ItemDisplayList GetInstanceRewards(RewardTab rewardTab) const = 0;

    static void SetTitle(WindowFrameSpawner* spawner, std::string_view title);
    /// Each node's loot, then its rewards, then its loot pool, node by node.
    static void AddNodeRewards(ItemDisplayList& rewards, const std::vector<InstanceNodeData>& nodes);

protected:
    static void SetCaptions(PreInstanceRewardsTabHolder& tabs, std::string_view first,
                            std::string_view second, std::string_view third);
};

class SoloInstanceRewardsDisplayInfo final : public AbstractInstanceRewardsDisplayInfo {
public:
    explicit SoloInstanceRewardsDisplayInfo(std::shared_ptr<const SoloInstanceContentData> contentData)
        : contentData(std::move(contentData)) {}
    void SetDisplayInfo(WindowFrameSpawner* spawner, PreInstanceRewardsTabHolder& tabHolder) override;
    ItemDisplayList GetInstanceRewards(RewardTab rewardTab) const override;

private:
    std::shared_ptr<const SoloInstanceContentData> contentData;
};

class GroupInstanceRewardsDisplayInfo final : public AbstractInstanceRewardsDisplayInfo {
public:
    explicit GroupInstanceRewardsDisplayInfo(std::shared_ptr<const BaseGroupInstanceContentData> contentData)
        : contentData(std::move(contentData)) {}
    void SetDisplayInfo(WindowFrameSpawner* spawner, PreInstanceRewardsTabHolder& tabHolder) override;
    ItemDisplayList GetInstanceRewards(RewardTab rewardTab) const override;

private:
    std::shared_ptr<const BaseGroupInstanceContentData> contentData;
};

/// What an instance can give, in three tabs of reward tiles, before the player goes in.
class PreInstanceRewardsWindowAsset final : public WindowUIAsset<PreInstanceRewardsWindowAsset> {
public:
    static constexpr const char* SCENE = "PreInstanceRewards";

    /// Throws std::invalid_argument for a record that is neither solo nor group-kind.
    explicit PreInstanceRewardsWindowAsset(
        const std::shared_ptr<const BaseInstanceContentData>& instanceContentData);
    static std::shared_ptr<PreInstanceRewardsWindowAsset> CreateAndShowInScene(
        const std::shared_ptr<const BaseInstanceContentData>& instanceContentData) {
        return Show(instanceContentData);
    }

    std::shared_ptr<AbstractInstanceRewardsDisplayInfo> RewardsDisplayInfo;
};

class PreInstanceRewardsDisplay final : public UIAssetRoot<PreInstanceRewardsWindowAsset> {
public:
    using TabHolder = PreInstanceRewardsTabHolder;
    using RewardTab = corvel::RewardTab;

    void Describe(engine::Fields& fields) override;
    void ShowTab(RewardTab rewardTab);
    std::optional<RewardTab> CurrentTab() const { return currentTab; }

protected:
    void Awake() override;
    void OnSetup() override;

private:
    PreInstanceRewardsTabHolder tabs;
    engine::Widget<RewardTile> rewardTileSource{this, "Sources/RewardTile"};
    std::optional<RewardTab> currentTab;
};

}  // namespace corvel
