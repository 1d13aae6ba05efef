/*
 * Plays a dialogue node by node and carries out the quest acceptance it may lead to.
 * CreateAndShowInScene checks the dialogue, preloads its speakers' assets and then shows the
 * window, whose OnSetup opens the first node. From there the buttons feed their link ids back into
 * SetCurrentDialog, where two reserved titles close the window or start AcceptQuest. Two kinds of
 * work outlast the call that starts them: `speakerLoads` tells a current figure load from a late
 * one, and `acceptanceHold` together with `acceptance` marks an acceptance that still waits for
 * its answer.
 */
#include "screens/world/npcs/DialogueWindow.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "assets/avatars/IAvatar.h"
#include "assets/content/MapAssets.h"
#include "assets/content/NPCContentAssets.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/character/CharacterData.h"
#include "data/codex/Codex.h"
#include "data/quests/NPCRecords.h"
#include "data/quests/QuestRecords.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/text/Text.h"
#include "foundation/scene/SceneExtensions.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"
#include "quests/dialogue/ConversationState.h"
#include "quests/dialogue/DialogueUtil.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/widgets/ScrollWidgets.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

namespace {

/// The player's data as dialogue text takes it: the labels read mark-up, and a name is the player's own
/// typing, so it is put in literally.
CharacterData PlayerForText() {
    CharacterData data = Corvel2::Instance().character().GetData();
    if (data.name) data.name = engine::RichText::Escape(*data.name);
    return data;
}

std::string ConvertForPlayer(const std::string& text) {
    return DialogueUtil::Convert(text, PlayerForText());
}

void ShowAcceptError(const std::string& message) {
    if (auto* manager = UIManager::Instance()) manager->ShowMessageBoxAsError("Accept Quest", message, "OK");
}

}  // namespace

void ShowTownPicture(engine::Image& image, const std::shared_ptr<engine::Sprite>& picture) {
    image.SetSprite(picture);
    auto* fitter = image.Owner().GetComponent<engine::AspectRatioFitter>();
    // The height test guards the division: a picture of 1600 by 900 gives a ratio of about 1.78,
    // while no picture or a height of 0 leaves the fitter's ratio as it was.
    if (fitter && picture && picture->Size().y > 0)
        fitter->SetAspectRatio(picture->Size().x / picture->Size().y);
}

std::shared_ptr<DialogueWindowAsset> DialogueWindowAsset::CreateAndShowInScene(
    std::shared_ptr<const corvel::NPCContentData> npc,
    std::shared_ptr<const corvel::DialogueContentData> dialogue, std::optional<std::string> questID) {
    if (!npc || !dialogue || dialogue->dialogues.empty()) {
        engine::Log::Warning("The dialogue \"{}\" has no node to show", dialogue ? dialogue->id : "");
        return nullptr;
    }
    auto asset =
        std::make_shared<DialogueWindowAsset>(std::move(npc), std::move(dialogue), std::move(questID));
    // The task is not awaited, so the caller may get the asset before the window is up, and also
    // when the preload later fails. The coroutine takes its own shared pointer, which keeps the
    // asset alive meanwhile.
    PreloadThenShowInScene(asset);
    return asset;
}

std::shared_ptr<DialogueWindowAsset> DialogueWindowAsset::CreateAndShowInScene(
    std::shared_ptr<const corvel::NPCContentData> npc, const std::string& dialogueID,
    std::optional<std::string> questID) {
    auto dialogue = Codex::DialogueBook().Lookup(dialogueID);
    if (!dialogue) {
        engine::Log::Warning("No dialogue \"{}\" to show", dialogueID);
        return nullptr;
    }
    return CreateAndShowInScene(std::move(npc), std::move(dialogue), std::move(questID));
}

engine::Task<> DialogueWindowAsset::PreloadThenShowInScene(std::shared_ptr<DialogueWindowAsset> asset) {
    // CreateAndShowInScene does not await this task, so a failed preload has to be caught and
    // logged here.
    try {
        co_await asset->PreloadAsync();
    } catch (const std::exception& error) {
        engine::Log::Warning("The dialogue \"{}\" could not be loaded: {}", asset->DialogueContentData->id,
                             error.what());
        co_return;
    }
    asset->ShowInScene();
}

engine::Task<> DialogueWindowAsset::PreloadAsync() {
    const auto requestor = LoadingScreen::Token::CreateNew("DialogueWindowAsset.PreloadAsync");
    LoadingScreen::Show(requestor);
    // The hold ends however the preload ends.
    struct Release {
        std::shared_ptr<LoadingScreen::Token> requestor;
        ~Release() {
            if (LoadingScreen::InstanceExists()) LoadingScreen::Release(requestor);
        }
    } release{requestor};

    // Each speaker is listed once, in order of first appearance: nodes tagged a, b, a give a, b. A
    // node without a tag names no speaker.
    std::vector<std::string> speakers;
    for (const auto& node : DialogueContentData->dialogues)
        if (!node.tags.empty() && std::ranges::find(speakers, node.tags) == speakers.end())
            speakers.push_back(node.tags);
    // The preloads are all created before the first is awaited, so they can overlap. A tag the NPC
    // book does not know is skipped, and a preload that throws ends the loop and reaches the
    // caller.
    std::vector<engine::Task<>> preloads;
    for (const auto& speaker : speakers)
        if (auto npc = Codex::NPCBook().Lookup(speaker))
            preloads.push_back(NPCContentAssets::PreloadAssets(npc));
    for (auto& preload : preloads) co_await preload;
}

DialogueButton::DialogueButton() {
    // A handler that does nothing stands in until Setup, because calling an empty std::function
    // throws.
    OnClick = [](const std::string&) {};
}

void DialogueButton::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Action("FollowLink", [this] { CallOnClick(); });
}

void DialogueButton::Setup(const YarnLink& link, std::function<void(const std::string&)> onClick) {
    yarnLink = link;
    OnClick = std::move(onClick);
    if (button) button->SetText(ConvertForPlayer(link.displayText));
}

void DialogueButton::CallOnClick() {
    // The handler may destroy this button: it runs on a copy of the id.
    const std::string id = yarnLink.id;
    // Copied as well, because following a link leads to SetCurrentDialog, which disposes of the
    // buttons while this handler is still running.
    const auto handler = OnClick;
    handler(id);
}

void DialogueWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("avatarSpacers", avatarSpacers);
}

void DialogueWindow::Awake() {
    // The template serves for cloning alone and stays hidden; SetCurrentDialog activates the
    // copies.
    if (buttonTemplate) buttonTemplate->Owner().SetActive(false);
}

void DialogueWindow::OnSetup() {
    const auto window = TypedAsset();
    if (!window) return;
    // Checked again here because the asset's constructor takes any arguments, and front() below
    // needs at least one node.
    if (!window->NPCContentData || !window->DialogueContentData ||
        window->DialogueContentData->dialogues.empty()) {
        window->Close();
        return;
    }
    // Gives the window a title even if the first node has no tag; a tag that names a known NPC
    // replaces it in SetAssetForTag.
    SetTitle(window->NPCContentData->displayName);
    SetCurrentDialog(window->DialogueContentData->dialogues.front().title);
}

void DialogueWindow::OnDestroy() {
    // Closed some other way while the server was asked: the loading screen must not stay.
    ReleaseAcceptance();
}

void DialogueWindow::SetTitle(const std::string& speaker) {
    if (windowFrame) windowFrame->SetTitle(speaker + ":");
}

void DialogueWindow::SetCurrentDialog(const std::string& title) {
    const auto window = TypedAsset();
    if (!window) return;
    // Both tokens are tested before the nodes are searched, so a node titled "exit" or
    // "accept_quest" could not be reached.
    if (title == TOKEN_EXIT) {
        window->Close();
        return;
    }
    if (title == TOKEN_ACCEPT_QUEST) {
        AcceptQuest();
        return;
    }
    const auto& nodes = window->DialogueContentData->dialogues;
    const auto node = std::ranges::find(nodes, title, &YarnDialogueData::title);
    if (node == nodes.end()) return;

    if (dialogueTextField) dialogueTextField->SetText(ConvertForPlayer(node->body));
    SetAssetForTag(node->tags);
    for (auto& button : buttons)
        if (button) SceneObjectExtensions::Dispose(button->Owner());
    buttons.clear();
    // Without a template the line is still shown, but it has no answers.
    if (!buttonTemplate) return;
    for (const auto& link : node->buttonLinks) {
        auto& copy = engine::Instantiate(*buttonTemplate, buttonTemplate->Owner().Parent());
        buttons.emplace_back(&copy);
        // The handler reaches the window through a Ref, so a click that comes after the window is
        // gone does nothing.
        copy.Setup(link, [self = engine::Ref<DialogueWindow>(this)](const std::string& id) {
            if (auto* dialogue = self.Get()) dialogue->SetCurrentDialog(id);
        });
        copy.Owner().SetActive(true);
    }
}

void DialogueWindow::SetAssetForTag(const std::string& tags) {
    // An untagged node keeps the speaker, title and figure of the node before it.
    if (tags.empty()) return;
    const auto npc = Codex::NPCBook().Lookup(tags);
    // A speaker who goes on talking is not loaded again: nodes tagged a, a, b load figures at the
    // first and the third.
    if (!npc || currentNPCID == npc->id) return;
    // Set before SetupAssets, which reads the speaker from here.
    currentNPCID = npc->id;
    if (backgroundImage) backgroundImage->Owner().SetActive(true);
    SetTitle(npc->displayName);
    if (npcParent) {
        // The list of children is copied first, so disposing of the figures cannot change what the
        // loop walks over.
        const auto figures = npcParent->Children();
        for (const auto& figure : figures) SceneObjectExtensions::Dispose(*figure);
    }
    SetupAssets();
}

engine::Task<> DialogueWindow::SetupAssets() {
    const auto npc = currentNPCID ? Codex::NPCBook().Lookup(*currentNPCID) : nullptr;
    if (!npc) co_return;
    const auto requestor = LoadingScreen::Token::CreateNew("DialogueWindow.SetupAssets");
    LoadingScreen::Show(requestor);
    // Raised before the two loads start, so both read the new number. If the first speaker's
    // figure loads under 1 and the player moves on, the count becomes 2 and the late figure is
    // dropped when it compares the two.
    ++speakerLoads;
    try {
        co_await engine::WhenAll(SetupAvatar(npc), SetupBackground(npc));
    } catch (const std::exception& error) {
        // The window may have been destroyed during the wait, so its path is asked for only while
        // it still stands.
        engine::Log::Warning("{}: the figure of {} could not be shown: {}",
                             IsDestroyed() ? std::string("a dialogue") : Owner().Path(), npc->id,
                             error.what());
    }
    LoadingScreen::Release(requestor);
}

engine::Task<> DialogueWindow::SetupAvatar(std::shared_ptr<const corvel::NPCContentData> npc) {
    const std::uint64_t load = speakerLoads;
    const auto avatar = co_await NPCContentAssets::GetAvatarDataAsync(npc);
    // Both tests come after each wait in this method, since the window may close or the speaker
    // may change during either one.
    if (IsDestroyed() || load != speakerLoads) co_return;
    if (!avatar || !npcParent) {
        AccomodateAvatarSize(0, 0);
        co_return;
    }
    co_await avatar->LoadAndInstantiate(npcParent, true);
    if (IsDestroyed() || load != speakerLoads || !npcParent) co_return;
    const auto regions =
        npcParent->GetComponentsInChildren<TextUnsafeRegion>(engine::Search::IncludeInactive);
    // A figure that marks no region gives nothing to measure, so a fixed 200 is used for both
    // edges.
    if (regions.empty()) {
        AccomodateAvatarSize(200, 200);
        co_return;
    }
    const glm::vec3 scale = npcParent->LocalScale();
    // The extremes start reversed, so the first corner replaces both. lowest() is needed because
    // min() of a float is the smallest positive value, which would hide a figure lying wholly
    // below 0.
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    for (const auto* region : regions) {
        for (const auto& corner : region->GetCornersInLocalSpaceOf(*npcParent)) {
            // The corners are in the parent's own space, so its scale is applied by hand: at a
            // scale of 0.5, corners from -300 to 100 give edges of -150 and 50.
            const float x = corner.x * scale.x;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    }
    AccomodateAvatarSize(minX, maxX);
}

engine::Task<> DialogueWindow::SetupBackground(std::shared_ptr<const corvel::NPCContentData> npc) {
    // Runs beside SetupAvatar under the same number. The two touch different widgets, so either
    // may finish first.
    const std::uint64_t load = speakerLoads;
    const auto town = co_await NPCContentAssets::LoadBackgroundAsync(npc);
    if (IsDestroyed() || load != speakerLoads || !town || !backgroundImage) co_return;
    ShowTownPicture(*backgroundImage, town->townBackground);
    backgroundImage->Owner().SetActive(true);
}

void DialogueWindow::AccomodateAvatarSize(float minX, float MaxX) {
    for (auto& spacer : avatarSpacers)
        if (spacer) spacer->SetMinWidth(MaxX);
    if (!windowFrame) return;
    auto* frame = windowFrame->Owner().Rect();
    if (!frame) return;
    // The frame's width delta takes the left edge and its x moves by half of that the other way: a
    // minX of -150 gives a delta of -150 and an x of 75. Both y values are kept.
    frame->SetSizeDelta({minX, frame->SizeDelta().y});
    frame->SetAnchoredPosition({minX * -0.5f, frame->AnchoredPosition().y});
}

void DialogueWindow::AcceptQuest() {
    const auto window = TypedAsset();
    // A hold means an acceptance is already waiting, so a second click on the answer sends
    // nothing.
    if (!window || acceptanceHold) return;
    if (!window->QuestID) {
        ShowAcceptError("There was no quest to accept!");
        window->Close();
        return;
    }
    const auto controller = QuestController::Current();
    const auto conversation = Corvel2::Instance().Part<ConversationState>();
    const auto quest = controller ? controller->questStorage().ByID(*window->QuestID) : nullptr;
    // A quest that has already started needs no request, and the window simply closes.
    if (quest && quest->Phase == QuestProgressionPhase::Started) {
        window->Close();
        return;
    }
    if (controller) {
        // The listeners go in before the acceptance is asked for, so an event raised during that
        // call is heard. All three are tied to `acceptance`, and a single Renew drops them
        // together.
        controller->OnUpdateQuests.Add(this, &DialogueWindow::OnAcceptQuestReceived, acceptance);
        controller->OnUpdateQuestsError.Add(acceptance, [self = engine::Ref<DialogueWindow>(this)](
                                                            std::int16_t, const QuestController::Reason&) {
            if (auto* dialogue = self.Get()) dialogue->OnAcceptQuestError();
        });
        controller->questStorage().OnQuestPhaseChanged.Add(this, &DialogueWindow::HandleQuestPhaseChanged,
                                                           acceptance);
    }
    // Taken before the call so that the count afterwards can show whether the acceptance went out
    // as a request.
    const auto requestsBefore = controller ? controller->ServerRequestsPending() : 0;
    if (!controller || !conversation ||
        !conversation->AcceptQuestFromNPC(window->NPCContentData->id, *window->QuestID)) {
        // No hold has been taken yet, so dropping the listeners is all the clearing up this path
        // needs.
        acceptance.Renew();
        ShowAcceptError("Unable to accept quest!");
        window->Close();
        return;
    }
    const auto hold = LoadingScreen::Token::CreateNew("DialogueWindow.AcceptQuest");
    LoadingScreen::Show(hold);
    acceptanceHold = hold;
    // The acceptance left in a request of its own, whose answer ends the wait, or it waits among the
    // pending actions for the request in flight to be answered. Otherwise nothing took it (the quest
    // moved on, or nobody listens for conversations yet) and no answer will come.
    const bool sent = controller->ServerRequestsPending() > requestsBefore;
    // Only a queued acceptance of this very quest counts; other pending actions say nothing about
    // it.
    const bool pending = std::ranges::any_of(controller->PendingQuestActions(), [&](const auto& action) {
        const auto* accept = dynamic_cast<const AcceptQuestFromNPCQuestActionData*>(action.get());
        return accept && accept->questID == *window->QuestID;
    });
    // With one request before the call, two afterwards mean it was sent. Still one means waiting
    // if the acceptance is queued, and otherwise the wait ends here, as it would hold the loading
    // screen for good.
    if (!sent && !pending) FinishAcceptance();
}

void DialogueWindow::OnAcceptQuestReceived() {
    FinishAcceptance();
}

void DialogueWindow::OnAcceptQuestError() {
    ShowAcceptError("There was an error!");
    FinishAcceptance();
}

void DialogueWindow::HandleQuestPhaseChanged(const std::shared_ptr<Quest>& quest, bool) {
    const auto window = TypedAsset();
    if (!window || !quest || quest->QuestID != window->QuestID) return;
    // A change to Unlocked is not an answer and leaves the wait running; any other phase ends it.
    if (quest->Phase != QuestProgressionPhase::Unlocked) FinishAcceptance();
}

void DialogueWindow::ReleaseAcceptance() {
    acceptance.Renew();
    // The member is emptied before the release, so a second call finds no hold and releases
    // nothing. That matters because OnDestroy calls this again after FinishAcceptance has closed
    // the window.
    const auto hold = std::exchange(acceptanceHold, nullptr);
    if (hold && LoadingScreen::InstanceExists()) LoadingScreen::Release(hold);
}

void DialogueWindow::FinishAcceptance() {
    // Comes before Close, so the listeners are gone by then and cannot call back into a closing
    // window.
    ReleaseAcceptance();
    if (const auto window = TypedAsset()) window->Close();
}

}  // namespace corvel
