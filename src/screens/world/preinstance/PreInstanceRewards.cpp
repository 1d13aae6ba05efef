/*
 * Fills a window that lists an instance's possible rewards in three tabs. Creating the asset picks
 * a solo or group info object by the record's runtime type. On setup that object sets the title
 * and captions and supplies one list per tab, which the tab reduces to one tile per name.
 * Switching goes through ShowTab, whether it comes from setup or from a button bound in Awake.
 */
#include "screens/world/preinstance/PreInstanceRewards.h"

#include <set>
#include <stdexcept>
#include <typeinfo>

#include <fmt/format.h>

#include "data/world/InstanceContentData.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/items/LootPoolUtil.h"
#include "screens/items/RewardTile.h"
#include "ui/widgets/Tabs.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

namespace {

// Each item is copied into an object of its own, so the list does not point into the content
// record.
void AddAll(ItemDisplayList& rewards, const std::vector<ItemQtyRef>& items) {
    for (const auto& item : items) rewards.push_back(std::make_shared<ItemQtyRef>(item));
}

}  // namespace

void PreInstanceRewardsDisplayTab::Describe(engine::Fields& fields) {
    fields("text", text);
    fields("button", button);
    fields("scrollRect", scrollRect);
    fields("rewardsContent", rewardsContent);
    fields("tiles", tiles);
}

void PreInstanceRewardsDisplayTab::Setup(const ItemDisplayList& rewards, const RewardTile& rewardTileSource) {
    // Remembers where the content rests before any scrolling; Show returns to this position, so
    // Setup must come before the first Show.
    const auto at = rewardsContent->AnchoredPosition();
    startPos = glm::vec3(at, 0);
    // One tile per name: a later entry of the same name is dropped, its quantity not added.
    std::set<std::string> names;
    ItemDisplayList shown;
    for (const auto& reward : rewards) {
        std::string name;
        try {
            // A reward whose name cannot be obtained is logged and skipped, and the remaining ones
            // still get their tiles.
            name = reward->Name();
        } catch (const std::exception& error) {
            engine::Log::Warning("A reward is left out: {}", error.what());
            continue;
        }
        // The insertion succeeds only for a new name: Gold x10, Gem x1, Gold x5 becomes two tiles,
        // Gold x10 and Gem x1.
        if (names.insert(name).second) shown.push_back(reward);
    }
    // The template has to be set before the rows are shown, as the tiles are made from it.
    tiles->SetTemplate(rewardTileSource.Owner());
    tiles->Show<RewardTile>(shown, [](RewardTile& tile, const std::shared_ptr<const IItemDisplay>& reward) {
        tile.SetUpFromItemDisplay(reward);
    });
}

void PreInstanceRewardsDisplayTab::Show(bool show) {
    scrollRect->Owner().SetActive(show);
    if (!show) return;
    // Scrolling is stopped first, so that leftover movement does not carry the content away from
    // the restored position.
    scrollRect->StopMovement();
    rewardsContent->SetAnchoredPosition(glm::vec2(startPos));
}

void PreInstanceRewardsTabHolder::Describe(engine::Fields& fields) {
    fields("firstTab", firstTab);
    fields("secondTab", secondTab);
    fields("thirdTab", thirdTab);
}

void AbstractInstanceRewardsDisplayInfo::SetTitle(WindowFrameSpawner* spawner, std::string_view title) {
    if (spawner) spawner->SetTitle(std::string(title));
}

void AbstractInstanceRewardsDisplayInfo::SetCaptions(PreInstanceRewardsTabHolder& tabs,
                                                     std::string_view first, std::string_view second,
                                                     std::string_view third) {
    // All three caption texts must be bound, whereas SetTitle accepts a null spawner.
    tabs.firstTab.text->SetText(std::string(first));
    tabs.secondTab.text->SetText(std::string(second));
    tabs.thirdTab.text->SetText(std::string(third));
}

void AbstractInstanceRewardsDisplayInfo::AddNodeRewards(ItemDisplayList& rewards,
                                                        const std::vector<InstanceNodeData>& nodes) {
    for (const auto& node : nodes) {
        AddAll(rewards, node.earnedLoot);
        AddAll(rewards, node.earnedRewards);
        // Nodes without a pool id add only their listed items. Repeats across nodes are left in,
        // because the tab's Setup drops them by name.
        if (!node.earnedLootPoolID.empty()) LootPoolUtil::AddLootPoolRewards(rewards, node.earnedLootPoolID);
    }
}

void SoloInstanceRewardsDisplayInfo::SetDisplayInfo(WindowFrameSpawner* spawner,
                                                    PreInstanceRewardsTabHolder& tabHolder) {
    SetTitle(spawner, SOLO_TITLE);
    // The captions must keep the order of the cases in GetInstanceRewards, since nothing else ties
    // a caption to its list.
    SetCaptions(tabHolder, FIRST_TIME, HUNDRED_PERCENT, NODE_REWARDS);
}

ItemDisplayList SoloInstanceRewardsDisplayInfo::GetInstanceRewards(RewardTab rewardTab) const {
    ItemDisplayList rewards;
    switch (rewardTab) {
        case RewardTab::First:
            AddAll(rewards, contentData->firstTimeRewards);
            break;
        case RewardTab::Second:
            AddAll(rewards, contentData->hundredPercentRewards);
            break;
        case RewardTab::Third:
            AddNodeRewards(rewards, contentData->instanceMapData.nodes);
            break;
    }
    return rewards;
}

void GroupInstanceRewardsDisplayInfo::SetDisplayInfo(WindowFrameSpawner* spawner,
                                                     PreInstanceRewardsTabHolder& tabHolder) {
    SetTitle(spawner, SOLO_TITLE);
    // The group order differs from solo: node rewards come first here and third there, so captions
    // and cases have to be changed together.
    SetCaptions(tabHolder, NODE_REWARDS, HUNDRED_PERCENT, BOSS);
}

ItemDisplayList GroupInstanceRewardsDisplayInfo::GetInstanceRewards(RewardTab rewardTab) const {
    ItemDisplayList rewards;
    switch (rewardTab) {
        case RewardTab::First:
            AddNodeRewards(rewards, contentData->instanceMapData.nodes);
            break;
        case RewardTab::Second:
            AddAll(rewards, contentData->hundredPercentLoot);
            // The pool adds to the fixed loot and does not replace it; an empty id means there is
            // no pool to look up.
            if (!contentData->hundredPercentLootPoolID.empty())
                LootPoolUtil::AddLootPoolRewards(rewards, contentData->hundredPercentLootPoolID);
            break;
        case RewardTab::Third:
            AddAll(rewards, contentData->killBossLoot);
            if (!contentData->killBossLootPoolID.empty())
                LootPoolUtil::AddLootPoolRewards(rewards, contentData->killBossLootPoolID);
            break;
    }
    return rewards;
}

namespace {

std::shared_ptr<AbstractInstanceRewardsDisplayInfo> DisplayInfoFor(
    const std::shared_ptr<const BaseInstanceContentData>& content) {
    // Null is rejected first because the last error message dereferences the record.
    if (!content) throw std::invalid_argument("instanceContentData is missing");
    if (auto solo = std::dynamic_pointer_cast<const SoloInstanceContentData>(content))
        return std::make_shared<SoloInstanceRewardsDisplayInfo>(std::move(solo));
    if (auto group = std::dynamic_pointer_cast<const BaseGroupInstanceContentData>(content))
        return std::make_shared<GroupInstanceRewardsDisplayInfo>(std::move(group));
    // Applied to a reference to a polymorphic object, typeid gives the runtime type, so the
    // message names the actual class and not the base.
    const auto& record = *content;
    throw std::invalid_argument(
        fmt::format("instanceContentData is an invalid type: {}", typeid(record).name()));
}

}  // namespace

// An unsupported record throws during construction, so an existing asset starts out with a display
// info, which OnSetup dereferences unchecked.
PreInstanceRewardsWindowAsset::PreInstanceRewardsWindowAsset(
    const std::shared_ptr<const BaseInstanceContentData>& instanceContentData)
    : RewardsDisplayInfo(DisplayInfoFor(instanceContentData)) {}

void PreInstanceRewardsDisplay::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("tabs", tabs);
}

void PreInstanceRewardsDisplay::Awake() {
    // Tabs without a button are skipped. The lambda holds its own copy of the key, as the loop
    // variable is gone by the time of a click.
    for (auto [key, tab] : tabs.Entries())
        if (auto* button = tab->button.Get())
            button->OnClick.Add(std::static_pointer_cast<engine::Object>(shared_from_this()),
                                [this, key = key] { ShowTab(key); });
}

void PreInstanceRewardsDisplay::OnSetup() {
    auto asset = TypedAsset();
    if (!asset) return;
    auto& info = *asset->RewardsDisplayInfo;
    info.SetDisplayInfo(Owner().GetComponentInChildren<WindowFrameSpawner>(), tabs);
    // All three lists are built up front, so changing tabs later only shows and hides what is
    // there.
    for (auto [key, tab] : tabs.Entries()) tab->Setup(info.GetInstanceRewards(key), *rewardTileSource);
    ShowTab(RewardTab::First);
}

void PreInstanceRewardsDisplay::ShowTab(RewardTab rewardTab) {
    // Clicking the open tab does nothing and so keeps its scroll position. The first call gets
    // through because currentTab is still empty and equals no tab.
    if (currentTab == rewardTab) return;
    for (auto [key, tab] : tabs.Entries()) {
        tab->Show(key == rewardTab);
        // The cast yields null for a missing button or one that is not a TabButton, and then only
        // the tab's content is switched.
        if (auto* button = dynamic_cast<TabButton*>(tab->button.Get()))
            button->SetVisualToIsOn(key == rewardTab);
    }
    currentTab = rewardTab;
}

}  // namespace corvel
