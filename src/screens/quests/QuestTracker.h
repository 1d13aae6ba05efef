#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/quests/QuestRecords.h"
#include "engine/async/Routine.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "quests/Quest.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/TrackedPageUIAssetRoot.h"
#include "ui/widgets/Rows.h"

namespace corvel::engine {
class Button;
class Dropdown;
class Image;
class RowList;
class ScrollRect;
class Sprite;
class Text;
}  // namespace corvel::engine

namespace corvel {

class ItemQtyRefTile;
class StandardCorvelButtonSpawnerBehaviour;

/// The quest log: the quests in progress, one of them shown in detail, and the way to it.
class QuestTrackerAsset final : public WindowUIAsset<QuestTrackerAsset> {
public:
    static constexpr const char* SCENE = "QuestTracker";

    /// Takes the Started and Completed quests once; later phase changes leave the log's list as it is.
    QuestTrackerAsset();
    static std::shared_ptr<QuestTrackerAsset> CreateAndShowInScene() { return Show(); }

    /// The selected quest, or none.
    std::shared_ptr<Quest> CurrentQuest() const;
    /// A new list of the log's quests in the order of the sort.
    std::vector<std::shared_ptr<Quest>> Sort(QuestSort sort, QuestSortOrder sortOrder) const;
    /// Filters nothing yet; its button is in place for when it does.
    void Filter() {}
    /// Behind the loading screen, closes the log and turns a completed quest in, or follows the quest's
    /// start link.
    void GoTo();
    /// Turns the selected quest in at its NPC; says so in a box when the quest cannot be turned in there.
    void OnClickFinish();
    const std::vector<std::shared_ptr<Quest>>& GetQuests() const { return visibleQuests; }

    std::shared_ptr<QuestContentData> CurrentQuestContentData;

private:
    std::vector<std::shared_ptr<Quest>> visibleQuests;
};

/// The quest log's content: the list with its sort, the selected quest's NPC, texts, progress and reward
/// strip, and its Go Now or Complete button.
class QuestTracker final : public TrackedPageUIAssetRoot<QuestTrackerAsset> {
public:
    struct QuestSortOption {
        QuestSort sort;
        QuestSortOrder order;
        /// The sort kind's name, a space and the order's name.
        std::string Text() const;
    };

    QuestTracker();
    void Describe(engine::Fields& fields) override;

    /// The rewards a press of the strip's button moves the strip by: one tile's worth past the four shown,
    /// from the start again once at the end.
    static float NextScrollPosition(float position, std::size_t rewardTiles);

    float ScrollPosition() const { return scrollPosition; }
    const std::map<int, QuestSortOption>& OrderOptions() const { return orderOptions; }

protected:
    void OnSetup() override;

private:
    void FillList(const std::vector<std::shared_ptr<Quest>>& quests);
    void ChooseSortOption(int index);
    void Select(const std::shared_ptr<QuestContentData>& content);
    void ShowCurrentContent();
    void ShowNPC(const std::string& npcID);
    engine::Task<> ShowHeadshot(std::string bundleName, std::string assetName);
    std::string ProgressText(const QuestContentData& content) const;
    void ShowRewards(const std::vector<ItemQtyRef>& rewards);
    void ScrollRewards();
    engine::Routine MoveRewardStrip();

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> filterButton{this, "Filter"};

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> sortButton{this, "Sort"};

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> goNowButton{this, "GoNow"};

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> rewardsScrollButton{this, "Details/ScrollRewards"};
    engine::Widget<engine::Dropdown> sortDropdown{this, "SortDropdown"};
    Rows<std::shared_ptr<QuestContentData>> questList{this, "Quests/Tiles"};
    engine::Widget<engine::Image> npcImage{this, "Details/Headshot/Picture"};
    engine::Widget<engine::Text> questNameText{this, "Details/QuestName"};
    engine::Widget<engine::Text> NPCNameText{this, "Details/NPCName"};
    engine::Widget<engine::Text> questLocationText{this, "Details/Location"};
    engine::Widget<engine::Text> questPowerLevelText{this, "Details/PowerLevel"};
    engine::Widget<engine::Text> questProgressText{this, "Details/Progress"};
    engine::Widget<engine::Text> shortDescriptionText{this, "Details/ShortDescription"};
    engine::Widget<engine::Text> fullDescriptionText{this, "Details/Description"};
    engine::Widget<engine::ScrollRect> rewardsScrollRect{this, "Details/Rewards"};
    engine::Widget<engine::RowList> rewardsScrollContent{this, "Details/Rewards/Tiles"};
    engine::Widget<ItemQtyRefTile> itemTileSource{this, "Details/Rewards/Tiles/RewardTemplate"};
    engine::Widget<engine::Node> questDetails{this, "Details"};
    engine::Widget<engine::Node> noQuestsMessage{this, "NoQuests"};

    std::map<int, QuestSortOption> orderOptions;
    float scrollPosition = 0;
    std::size_t rewardTiles = 0;
    engine::RoutineHandle stripMove;
    std::shared_ptr<engine::Sprite> placedHeadshot;
    /// Counts the NPC picture loads, so that only the newest shows.
    std::uint64_t headshotLoads = 0;
};

}  // namespace corvel
