/*
 * Runs the quest log: a snapshot of quests is listed, one is selected, and its details, reward
 * strip and action button follow the selection. The asset holds the snapshot and the selected
 * content, which the root writes when it fills the list or a row is chosen, then redraws through
 * ShowCurrentContent. Quest records give phase and progress, while the codex content gives texts,
 * rewards and links, so both are looked up by quest ID. NPC pictures and strip movement run as
 * coroutines that outlast the call that starts them, and they check shared fields after waiting.
 */
#include "screens/quests/QuestTracker.h"

#include <algorithm>
#include <cmath>

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/archives/AssetManager.h"
#include "assets/content/NPCAsset.h"
#include "client/Windows.h"
#include "client/root/Corvel2.h"
#include "data/codex/Codex.h"
#include "data/quests/NPCRecords.h"
#include "engine/core/Application.h"
#include "engine/core/Enum.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"
#include "quests/dialogue/ConversationState.h"
#include "screens/ScreenWindows.h"
#include "screens/items/ItemTile.h"
#include "screens/world/links/DeepLinkFactory.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

/// More rewards than this and the strip scrolls.
constexpr std::size_t REWARDS_IN_VIEW = 4;

// Null when the book has no content for the quest; FillList leaves such quests out of the rows.
std::shared_ptr<QuestContentData> ContentOf(const Quest& quest) {
    return Codex::QuestBook().Lookup(quest.QuestID);
}

}  // namespace

// ---- The asset ----

QuestTrackerAsset::QuestTrackerAsset() {
    // Without a controller the snapshot stays empty and the log shows its no-quests message.
    if (const auto controller = QuestController::Current())
        visibleQuests = controller->questStorage().ByPhases(
            {QuestProgressionPhase::Started, QuestProgressionPhase::Completed});
}

// The selection is kept as content, so the quest is looked up in the storage on each call and its
// phase is the one stored now, not the one at opening.
std::shared_ptr<Quest> QuestTrackerAsset::CurrentQuest() const {
    const auto controller = QuestController::Current();
    if (!controller || !CurrentQuestContentData) return nullptr;
    return controller->questStorage().ByID(CurrentQuestContentData->questContentID);
}

std::vector<std::shared_ptr<Quest>> QuestTrackerAsset::Sort(QuestSort sort, QuestSortOrder sortOrder) const {
    // Sorting works on a copy of the snapshot, so a new sort never builds on an earlier one, and
    // quests that compare equal keep their snapshot order.
    auto sorted = visibleQuests;
    const auto comparer = Quest::GetQuestComparer(sort, sortOrder);
    std::ranges::stable_sort(sorted, [&comparer](const auto& x, const auto& y) { return (*comparer)(x, y); });
    return sorted;
}

void QuestTrackerAsset::GoTo() {
    // The callback holds its own reference to the asset, because it closes the window and may
    // still call OnClickFinish on it afterwards.
    LoadingScreen::ShowDoHide([self = std::static_pointer_cast<QuestTrackerAsset>(SharedWindow())] {
        const auto quest = self->CurrentQuest();
        const auto content = self->CurrentQuestContentData;
        // With no selection, or a quest the storage no longer has, the log stays open.
        if (!quest || !content) return;
        const auto phase = quest->Phase;
        self->Close();
        if (phase == QuestProgressionPhase::Completed)
            self->OnClickFinish();
        else
            DeepLinkFactory::ExecuteDeepLinkHandler(content->startDeepLink.get(), nullptr);
    });
}

// The steps depend on one another: the quest is turned in first, and only on success do the
// completion link and then the NPC's dialogue follow. A failure shows the error box and opens
// neither.
void QuestTrackerAsset::OnClickFinish() {
    const auto content = CurrentQuestContentData;
    if (!content) return;
    const auto npc = Codex::NPCBook().Lookup(content->npcID);
    // Stays unset when the book lacks the NPC or the NPC has no entry for this quest. That leaves
    // out only the closing dialogue, not the turn-in.
    std::optional<std::string> turnInLink;
    if (npc)
        if (const auto found = npc->quests.find(content->questContentID); found != npc->quests.end())
            turnInLink = found->second.turnInLink;

    const auto conversation =
        std::dynamic_pointer_cast<ConversationState>(Corvel2::Instance().conversationState);
    // A conversation state that is absent or of another type counts as a failed turn-in, just as a
    // refusal by FinishQuestWithNPC does.
    if (!conversation || !conversation->FinishQuestWithNPC(content->npcID, content->questContentID)) {
        UIManager::Instance()->ShowMessageBoxAsError("Error", "Unable to finish quest!", "OK");
        return;
    }
    if (content->completionDeepLink)
        DeepLinkFactory::ExecuteDeepLinkHandler(content->completionDeepLink.get(), nullptr);
    if (!npc || !turnInLink) return;
    // A dialogue the book lacks opens nothing; the quest is turned in all the same.
    if (const auto dialogue = Codex::DialogueBook().Lookup(*turnInLink))
        Windows::OpenIfOffered(ScreenWindows::DIALOGUE, npc, dialogue, content->questContentID);
}

// ---- The log ----

std::string QuestTracker::QuestSortOption::Text() const {
    return engine::EnumName(sort) + " " + engine::EnumName(order);
}

QuestTracker::QuestTracker() {
    // The keys must run from 0 without gaps: the dropdown reports a position, and ChooseSortOption
    // uses it as the key. The map iterates in key order, so the texts added in OnSetup line up,
    // position 2 being Date Ascending.
    orderOptions = {{0, {QuestSort::PowerLevel, QuestSortOrder::Ascending}},
                    {1, {QuestSort::PowerLevel, QuestSortOrder::Descending}},
                    {2, {QuestSort::Date, QuestSortOrder::Ascending}},
                    {3, {QuestSort::Date, QuestSortOrder::Descending}}};
}

void QuestTracker::Describe(engine::Fields& fields) {
    TrackedPageUIAssetRoot::Describe(fields);
    fields.Action("Filter", OnAsset(&QuestTrackerAsset::Filter));
    fields.Action("Sort", [this] { sortDropdown->Show(); });
    fields.Action("GoNow", OnAsset(&QuestTrackerAsset::GoTo));
    fields.Action("ScrollRewards", [this] { ScrollRewards(); });
    fields.Action("Select", questList.OnRow(&QuestTracker::Select));
}

void QuestTracker::OnSetup() {
    TrackedPageUIAssetRoot::OnSetup();
    const auto window = TypedAsset();
    // The first fill keeps the snapshot's order; no sort applies until the dropdown reports a
    // choice.
    FillList(window ? window->GetQuests() : std::vector<std::shared_ptr<Quest>>{});
    filterButton->SetText("Filter");
    sortButton->SetText("Sort");
    // Options already in the dropdown would shift the positions away from the keys of
    // orderOptions.
    sortDropdown->ClearOptions();
    std::vector<std::string> texts;
    for (const auto& [index, option] : orderOptions) texts.push_back(option.Text());
    sortDropdown->AddOptions(texts);
    // Listening starts after the options are in, so filling the dropdown cannot trigger a sort.
    Listen(sortDropdown->OnValueChanged, &QuestTracker::ChooseSortOption);
}

void QuestTracker::FillList(const std::vector<std::shared_ptr<Quest>>& quests) {
    const auto window = TypedAsset();
    if (!window) return;
    std::vector<std::shared_ptr<QuestContentData>> contents;
    for (const auto& quest : quests)
        if (auto content = ContentOf(*quest)) contents.push_back(std::move(content));
    // Each fill moves the selection to the first row, so choosing a sort can also change the quest
    // shown in detail. It is set before ShowCurrentContent, which reads it.
    window->CurrentQuestContentData = contents.empty() ? nullptr : contents.front();
    questList.Show(contents);
    ShowCurrentContent();
}

void QuestTracker::ChooseSortOption(int index) {
    const auto window = TypedAsset();
    const auto option = orderOptions.find(index);
    // A position without an entry in orderOptions leaves the list and the button text as they
    // were.
    if (!window || option == orderOptions.end()) return;
    FillList(window->Sort(option->second.sort, option->second.order));
    sortButton->SetText("Sort: " + option->second.Text());
}

void QuestTracker::Select(const std::shared_ptr<QuestContentData>& content) {
    const auto window = TypedAsset();
    if (!window) return;
    window->CurrentQuestContentData = content;
    ShowCurrentContent();
}

void QuestTracker::ShowCurrentContent() {
    const auto window = TypedAsset();
    const auto content = window ? window->CurrentQuestContentData : nullptr;
    // Visibility is settled before the early return, so an empty log swaps the details for the
    // message and disables sorting and filtering.
    questDetails->SetActive(content != nullptr);
    noQuestsMessage->SetActive(content == nullptr);
    sortButton->SetInteractable(content != nullptr);
    filterButton->SetInteractable(content != nullptr);
    // Go Now stands beside the list, outside the details; with no quest there is nowhere to go.
    goNowButton->Owner().SetActive(content != nullptr);
    if (!content) return;

    ShowNPC(content->npcID);
    shortDescriptionText->SetText(content->shortDescription);
    fullDescriptionText->SetText(content->description);
    questNameText->SetText(content->displayName);
    questLocationText->SetText("Location: " + content->location);
    questPowerLevelText->SetText("Quest PL: " + std::to_string(content->powerLevel));
    questProgressText->SetText(ProgressText(*content));
    const auto quest = window->CurrentQuest();
    // The label follows the same phase test as GoTo, so Complete stands where a press turns the
    // quest in. A quest missing from the storage reads Go Now.
    goNowButton->SetText(quest && quest->Phase == QuestProgressionPhase::Completed ? "Complete" : "Go Now");
    ShowRewards(content->rewards);
}

void QuestTracker::ShowNPC(const std::string& npcID) {
    // Counted even when no load follows, so a picture still on its way for the previous NPC is
    // dropped. If load 1 is waiting and the selection changes, the counter becomes 2 and load 1
    // ends without drawing.
    ++headshotLoads;
    // The picture placed in the scene stands for an NPC whose own has not come, or who has none.
    if (!placedHeadshot && npcImage->GetSprite())
        placedHeadshot = std::static_pointer_cast<engine::Sprite>(npcImage->GetSprite()->shared_from_this());
    // Put back before any load, or the previous NPC's face would stay beside the new name while
    // the load runs or after it fails.
    npcImage->SetSprite(placedHeadshot);
    // An NPC the book lacks has no name and no picture.
    const auto npc = Codex::NPCBook().Lookup(npcID);
    NPCNameText->SetText(npc ? npc->displayName : std::string());
    if (auto* card = npcImage->Owner().Parent()) card->SetActive(npc != nullptr);
    if (!npc || !npc->assetID || !AssetManager::Instance()) return;
    ShowHeadshot(AssetBundleDefinitions::npcs.GetBundleNameFromId(*npc->assetID), *npc->assetID);
}

// The names are taken by value because the coroutine may outlive the strings of its caller.
engine::Task<> QuestTracker::ShowHeadshot(std::string bundleName, std::string assetName) {
    // Remembered before the wait, to be compared with the counter after it.
    const std::uint64_t load = headshotLoads;
    auto request = AssetManager::Instance()->Load<NPCAsset>(std::move(bundleName), std::move(assetName));
    co_await request->GetAwaiter();
    if (IsDestroyed() || load != headshotLoads) co_return;
    const auto asset = request->GetAsset();
    // A failed load or an asset without a headshot leaves the placed picture standing.
    if (auto headshot = asset ? asset->GetHeadshotSprite() : nullptr)
        npcImage->SetSprite(std::move(headshot));
}

// The count reached comes from the quest and the target from its content. With a count of 3 and a
// target of 10 the text is "Progress: 3 / 10"; a quest that is absent or whose criterion does not
// count gives an empty text.
std::string QuestTracker::ProgressText(const QuestContentData& content) const {
    const auto window = TypedAsset();
    const auto quest = window ? window->CurrentQuest() : nullptr;
    if (!quest) return {};
    const auto* progress =
        dynamic_cast<const CountQuestProgressData*>(quest->CompletionCriteriaProgress.get());
    const auto* criterion = dynamic_cast<const ICountQuestCriteriaData*>(content.completionCriteria.get());
    if (!progress || !criterion) return {};
    return "Progress: " + std::to_string(progress->count) + " / " + std::to_string(criterion->GetCount());
}

void QuestTracker::ShowRewards(const std::vector<ItemQtyRef>& rewards) {
    // Kept for ScrollRewards, which derives its step from the number of tiles. The scroll button
    // appears from the fifth reward on.
    rewardTiles = rewards.size();
    rewardsScrollContent->Show<ItemQtyRefTile>(
        rewards, [](ItemQtyRefTile& tile, const ItemQtyRef& reward) { tile.Setup(reward); });
    rewardsScrollButton->Owner().SetActive(rewardTiles > REWARDS_IN_VIEW);
    if (auto* strip = rewardsScrollContent->Owner().Rect())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*strip);
}

float QuestTracker::NextScrollPosition(float position, std::size_t rewardTiles) {
    // Also guards the division below: four tiles would divide by zero, and fewer would wrap the
    // unsigned subtraction to a huge number.
    if (rewardTiles <= REWARDS_IN_VIEW) return position;
    if (position >= 1) position = 0;
    // The range 0 to 1 covers the tiles beyond the view, so six tiles give steps of 1 / (6 - 4) =
    // 0.5, from 0 to 0.5 to 1. The clamp catches rounding that carries a sum past 1.
    position += 1.0f / static_cast<float>(rewardTiles - REWARDS_IN_VIEW);
    return std::clamp(position, 0.0f, 1.0f);
}

void QuestTracker::ScrollRewards() {
    scrollPosition = NextScrollPosition(scrollPosition, rewardTiles);
    // A running routine reads scrollPosition again on each pass and so takes up the new target by
    // itself; a second one would move the same strip twice.
    if (!stripMove.IsRunning()) stripMove = engine::Scheduler::Current().Start(*this, MoveRewardStrip());
}

engine::Routine QuestTracker::MoveRewardStrip() {
    while (!IsDestroyed() && rewardsScrollRect) {
        auto& strip = *rewardsScrollRect;
        const float current = strip.HorizontalNormalizedPosition();
        // Moving by a fraction of the distance nears the target without quite reaching it, so the
        // last 0.001 is jumped and the routine ends.
        if (std::abs(current - scrollPosition) <= 0.001f) {
            strip.SetHorizontalNormalizedPosition(scrollPosition);
            co_return;
        }
        // The share of the remaining distance grows with the frame time: 1/60 s gives 0.5, half
        // the way. A frame of 0.05 s gives 1.5, which is capped at 1 so that the strip lands on
        // the target and does not overshoot.
        const float step = engine::Application::Current().Time().deltaTime * 30;
        strip.SetHorizontalNormalizedPosition(current + (scrollPosition - current) * std::min(step, 1.0f));
        co_yield engine::WaitForSecondsRealtime{0.01f};
    }
}

}  // namespace corvel
