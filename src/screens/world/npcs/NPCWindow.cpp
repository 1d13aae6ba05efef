/*
 * Runs the window opened on an NPC and the tiles that list its quests. Setup offers the
 * first-visit dialogue, starts the picture loads, builds the tiles, reports the talk and then
 * subscribes to phase changes. Each later change passes through one function that refreshes the
 * quest's tile or clones a new one, and the window closes when no tile is active. A tile fetches
 * its quest from the quest storage on each refresh and picks its buttons by phase. Its clicks lead
 * to the conversation state, a dialogue or a deep link.
 */
#include "screens/world/npcs/NPCWindow.h"

#include <algorithm>

#include "assets/avatars/IAvatar.h"
#include "assets/content/MapAssets.h"
#include "assets/content/NPCContentAssets.h"
#include "client/root/Corvel2.h"
#include "data/codex/Codex.h"
#include "data/items/ItemQtyRef.h"
#include "data/quests/QuestRecords.h"
#include "engine/core/Log.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestProgress.h"
#include "quests/QuestStorage.h"
#include "quests/dialogue/ConversationState.h"
#include "screens/items/ItemTile.h"
#include "screens/world/links/DeepLinkFactory.h"
#include "screens/world/npcs/DialogueWindow.h"
#include "ui/UIManager.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

namespace {

// Without a current controller the result is null, which callers read as nothing to show: Refresh
// hides the tile and SetupScrollList skips the id.
std::shared_ptr<Quest> StoredQuest(const std::string& questID) {
    const auto controller = QuestController::Current();
    return controller ? controller->questStorage().ByID(questID) : nullptr;
}

// Null when the client root does not exist. The accept and finish clicks treat that as a failed
// request, and DisplayEnterDialogue as an NPC not yet talked to.
std::shared_ptr<ConversationState> Conversation() {
    return Corvel2::InstanceExists() ? Corvel2::Instance().Part<ConversationState>() : nullptr;
}

void ShowError(const std::string& message) {
    if (auto* manager = UIManager::Instance()) manager->ShowMessageBoxAsError("Error", message, "OK");
}

void Show(StandardCorvelButtonSpawnerBehaviour* button, bool shown) {
    if (button) button->Owner().SetActive(shown);
}

}  // namespace

void NPCQuestTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Action("Talk", [this] { OnClickMoreInfo(); });
    fields.Action("Accept", [this] { OnClickAccept(); });
    fields.Action("Complete", [this] { OnClickFinish(); });
    fields.Action("GoNow", [this] { OnClickGoNow(); });
}

// The records are stored before Refresh runs, because choosing the buttons reads the NPC, the
// dialogue links and the quest content from the members.
void NPCQuestTile::Setup(NPCWindow& window, const std::string& id, std::shared_ptr<const NPCContentData> npc,
                         const QuestDialogueData& dialogues) {
    parentWindow = engine::Ref<NPCWindow>(&window);
    questID = id;
    npcContentData = std::move(npc);
    questDialogueData = dialogues;
    questContentData = Codex::QuestBook().Lookup(questID);
    if (questContentData) {
        SetUpTexts(*questContentData);
        SetupRewards(*questContentData);
    } else {
        // With no codex record the texts stay as the template has them, and the rewards are taken
        // from a default record so the section is still set up.
        SetupRewards(QuestContentData{});
    }
    Refresh();
}

void NPCQuestTile::SetUpTexts(const QuestContentData& content) {
    if (questNameText) questNameText->SetText(content.displayName);
    if (npcNameText) {
        const auto npc = Codex::NPCBook().Lookup(content.npcID);
        // An NPC the codex does not know is shown by its raw id: for npcID "smith" without a
        // record the tile reads "smith".
        npcNameText->SetText(npc ? npc->displayName : content.npcID);
    }
    if (descriptionText) descriptionText->SetText(content.shortDescription);
}

void NPCQuestTile::SetupRewards(const QuestContentData& content) {
    // The template is hidden ahead of the early return, so it does not show as a reward even when
    // there is no section to fill.
    if (itemQtyRefTileSource) itemQtyRefTileSource->Owner().SetActive(false);
    if (!rewardsSection) return;
    rewardsSection->Show<ItemQtyRefTile>(
        content.rewards, [](ItemQtyRefTile& tile, const ItemQtyRef& item) { tile.Setup(item); });
}

void NPCQuestTile::Refresh() {
    // The member has to be replaced before SetupButtons, since FirstModelNamesThisNPC and
    // GetMoreInfoDialogueLink read it and not the argument.
    quest = StoredQuest(questID);
    const bool shown = quest && (quest->Phase == QuestProgressionPhase::Unlocked ||
                                 quest->Phase == QuestProgressionPhase::Started ||
                                 quest->Phase == QuestProgressionPhase::Completed);
    Owner().SetActive(shown);
    if (shown) SetupButtons(*quest);
}

// Models of other types are skipped, and the first one of the wanted type decides alone. If two
// accept models name "a" and then "b", the answer for NPC "b" is false.
template <class Progress>
bool NPCQuestTile::FirstModelNamesThisNPC() const {
    if (!quest || !npcContentData) return false;
    for (const auto& model : quest->GetCurrentPhaseProgressions())
        if (const auto* progress = dynamic_cast<const Progress*>(model.get()))
            return progress->NpcID() == npcContentData->id;
    return false;
}

void NPCQuestTile::SetupButtons(const Quest& shown) {
    // All four are hidden first so that no button of the previous phase remains: when a quest goes
    // from Unlocked to Started, Accept disappears here.
    for (auto* button : {talkButton.Get(), acceptButton.Get(), finishButton.Get(), goNowButton.Get()})
        Show(button, false);
    // Worked out before the switch because the Started case tests it; OnClickMoreInfo later opens
    // this stored link without choosing again.
    moreInfoDialogueLink = GetMoreInfoDialogueLink();
    switch (shown.Phase) {
        case QuestProgressionPhase::Unlocked:
            Show(acceptButton.Get(), FirstModelNamesThisNPC<AcceptQuestFromNPCProgress>());
            break;
        case QuestProgressionPhase::Completed:
            Show(finishButton.Get(), FirstModelNamesThisNPC<EndQuestNPCProgress>());
            break;
        case QuestProgressionPhase::Started:
            Show(talkButton.Get(), moreInfoDialogueLink.has_value());
            Show(goNowButton.Get(), questContentData && questContentData->startDeepLink);
            break;
        default:
            break;
    }
}

std::optional<std::string> NPCQuestTile::GetMoreInfoDialogueLink() const {
    // The comparison depends on the order of the phase enum: Completed and whatever is ordered
    // after it have no link. An Unlocked quest that is accepted from another NPC falls through to
    // the in-progress link, though Talk is shown only for Started.
    if (!quest || quest->Phase >= QuestProgressionPhase::Completed) return std::nullopt;
    if (quest->Phase == QuestProgressionPhase::Unlocked &&
        FirstModelNamesThisNPC<AcceptQuestFromNPCProgress>())
        return questDialogueData.startDialogueLink;
    return questDialogueData.inProgressLink;
}

void NPCQuestTile::OpenDialogue(const std::string& dialogueID) const {
    DialogueWindowAsset::CreateAndShowInScene(npcContentData, dialogueID, questID);
}

void NPCQuestTile::OnClickMoreInfo() {
    if (!moreInfoDialogueLink) {
        ShowError("Missing Dialogue.");
        return;
    }
    OpenDialogue(*moreInfoDialogueLink);
}

void NPCQuestTile::OnClickAccept() {
    // Disabled ahead of the request, so that a second click does not send it again.
    if (acceptButton) acceptButton->SetInteractable(false);
    const auto conversation = Conversation();
    // The checks short-circuit: the request is made only with both an NPC record and a
    // conversation, and lacking either gives the same message as a refusal.
    if (!npcContentData || !conversation || !conversation->AcceptQuestFromNPC(npcContentData->id, questID))
        ShowError("Unable to accept quest!");
    // The start dialogue opens either way; its own accept link asks again.
    if (questDialogueData.startDialogueLink) OpenDialogue(*questDialogueData.startDialogueLink);
}

void NPCQuestTile::OnClickFinish() {
    if (finishButton) finishButton->SetInteractable(false);
    const auto conversation = Conversation();
    // Unlike accepting, a failure ends the click here, so the turn-in dialogue opens only after
    // the quest was finished.
    if (!npcContentData || !conversation || !conversation->FinishQuestWithNPC(npcContentData->id, questID)) {
        ShowError("Unable to finish quest!");
        return;
    }
    if (questDialogueData.turnInLink) OpenDialogue(*questDialogueData.turnInLink);
}

void NPCQuestTile::OnClickGoNow() {
    if (goNowButton) goNowButton->SetInteractable(false);
    if (!questContentData || !questContentData->startDeepLink) {
        ShowError("Nowhere to go. Sorry!");
        Show(goNowButton.Get(), false);
        return;
    }
    // The link outlives the window that the tile belongs to.
    const auto link = questContentData->startDeepLink;
    // After this call only the local link is used, as closing the window can take the tile and its
    // members with it.
    if (auto* window = parentWindow.Get()) window->Close();
    DeepLinkFactory::ExecuteDeepLinkHandler(link.get(), nullptr);
}

void NPCWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

void NPCWindow::OnSetup() {
    const auto window = TypedAsset();
    // The helpers called below dereference the asset and its NPC record without checking, so this
    // guard must stay in front of them.
    if (!window || !window->NPCContentData) return;
    // Has to precede TrackTalkToNPC: it asks whether the NPC was talked to before this visit is
    // reported.
    DisplayEnterDialogue();
    SetupDisplayText();
    // The task is not awaited, so the tiles do not wait for the pictures.
    SetupAssetAsync();
    SetupScrollList();
    TrackTalkToNPC();
    if (const auto controller = QuestController::Current())
        Listen(controller->questStorage().OnQuestPhaseChanged, &NPCWindow::HandleQuestPhasesChanged);
}

void NPCWindow::DisplayEnterDialogue() {
    const auto& npc = TypedAsset()->NPCContentData;
    const auto conversation = Conversation();
    if (!npc->firstTimeDialogueLink || (conversation && conversation->HasTalkedToNPC(npc->id))) return;
    DialogueWindowAsset::CreateAndShowInScene(npc, *npc->firstTimeDialogueLink, std::nullopt);
}

void NPCWindow::SetupDisplayText() {
    if (frame) frame->SetTitle(TypedAsset()->NPCContentData->displayName + " Quests");
}

// Loads figure and background together and keeps both hidden until both loads have ended, so they
// appear at the same moment.
engine::Task<> NPCWindow::SetupAssetAsync() {
    const auto npc = TypedAsset()->NPCContentData;
    // Numbers this load so an older one can tell it was overtaken. If a second call raises the
    // counter to 2, the first resumes holding 1 and leaves the pictures alone.
    const std::uint64_t load = ++assetLoads;
    if (backgroundImage) backgroundImage->Owner().SetActive(false);
    if (foregroundImage) foregroundImage->SetActive(false);
    // The flags are shared with the loaders, which report through them whether there is a picture
    // to show.
    auto figureShown = std::make_shared<bool>(false);
    auto backgroundShown = std::make_shared<bool>(false);
    try {
        co_await engine::WhenAll(LoadFigure(npc, figureShown), LoadBackground(npc, backgroundShown));
    } catch (const std::exception& error) {
        // An exception from the wait leaves both pictures hidden, even if one of them had loaded.
        engine::Log::Warning("The pictures of {} could not be shown: {}", npc->id, error.what());
        co_return;
    }
    // The window may have been destroyed during the wait, so the widgets are touched only after
    // this check.
    if (IsDestroyed() || load != assetLoads) co_return;
    if (backgroundImage) backgroundImage->Owner().SetActive(*backgroundShown);
    if (foregroundImage) foregroundImage->SetActive(*figureShown);
}

// The record is taken by value so that it stays alive while the coroutine is suspended. The flag
// remains false when there is no avatar or no node to put it in.
engine::Task<> NPCWindow::LoadFigure(std::shared_ptr<const NPCContentData> npc, std::shared_ptr<bool> shown) {
    const auto avatar = co_await NPCContentAssets::GetAvatarDataAsync(npc);
    if (!avatar || IsDestroyed() || !foregroundImage) co_return;
    co_await avatar->LoadAndInstantiate(foregroundImage, true);
    *shown = !IsDestroyed();
}

engine::Task<> NPCWindow::LoadBackground(std::shared_ptr<const NPCContentData> npc,
                                         std::shared_ptr<bool> shown) {
    const auto town = co_await NPCContentAssets::LoadBackgroundAsync(npc);
    // Any missing piece leaves the flag false, and SetupAssetAsync then keeps the background node
    // inactive.
    if (!town || !town->townBackground || IsDestroyed() || !backgroundImage) co_return;
    ShowTownPicture(*backgroundImage, town->townBackground);
    *shown = true;
}

void NPCWindow::SetupScrollList() {
    if (npcQuestTileSource) npcQuestTileSource->Owner().SetActive(false);
    const auto& npc = TypedAsset()->NPCContentData;
    for (const auto& [questID, dialogues] : npc->quests) {
        const auto quest = StoredQuest(questID);
        // A tile needs a stored quest that also lists this NPC among its visible ones; being in
        // the NPC's own list is not enough.
        if (!quest) continue;
        const auto visible = quest->VisibleNPCs();
        if (std::ranges::find(visible, std::optional(npc->id)) != visible.end())
            RefreshOrCreateNPCQuestTile(questID);
    }
    if (scroll) scroll->SetVerticalNormalizedPosition(1);
}

void NPCWindow::TrackTalkToNPC() {
    if (const auto conversation = Conversation()) conversation->TalkToNPC(TypedAsset()->NPCContentData->id);
}

void NPCWindow::RefreshOrCreateNPCQuestTile(const std::string& questID) {
    // An entry whose tile no longer exists tests false, and a new tile then replaces it under the
    // same id.
    if (const auto found = questTiles.find(questID); found != questTiles.end() && found->second) {
        found->second->Refresh();
        return;
    }
    if (!npcQuestTileSource || !questListContentTransform) return;
    const auto& npc = TypedAsset()->NPCContentData;
    const auto dialogues = npc->quests.find(questID);
    auto& tile = engine::Instantiate(*npcQuestTileSource, questListContentTransform.Get());
    // The clone is made from a template that was switched off, so it is activated here; Refresh,
    // at the end of Setup, then decides whether it stays visible.
    tile.Owner().SetActive(true);
    tile.Setup(*this, questID, npc, dialogues != npc->quests.end() ? dialogues->second : QuestDialogueData{});
    questTiles[questID] = engine::Ref<NPCQuestTile>(&tile);
}

void NPCWindow::HandleQuestPhasesChanged(const std::shared_ptr<Quest>& quest, bool) {
    const auto window = TypedAsset();
    if (!window || !quest) return;
    // A quest foreign to this NPC changes no tile, but the check for closing below still runs.
    if (questTiles.contains(quest->QuestID) || window->NPCContentData->quests.contains(quest->QuestID))
        RefreshOrCreateNPCQuestTile(quest->QuestID);
    // Hidden tiles stay in the map, so its size says nothing here and the active flags are asked
    // instead. With three tiles, hiding the last active one closes the window; an empty map closes
    // it too.
    const bool anyShown = std::ranges::any_of(
        questTiles, [](const auto& entry) { return entry.second && entry.second->Owner().ActiveSelf(); });
    if (!anyShown) CloseWindow();
}

}  // namespace corvel
