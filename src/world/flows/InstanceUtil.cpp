/*
 * Opens, starts and completes instances on behalf of the screens. Each flow builds a request,
 * attaches its handlers, puts up a loading screen and sends, and the answer decides which window
 * or scene opens. Solo answers for a started instance meet in OnGetSoloInstance, while group
 * answers are sorted by phase. Opening a group instance by content takes two requests, the first
 * to get its ref and the second to open it. A failure is shown to the player before the caller's
 * callback hears of it.
 */
#include "world/flows/InstanceUtil.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "client/ClientViews.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/codex/Codex.h"
#include "data/core/ErrorCode.h"
#include "data/inventory/Inventory.h"
#include "world/WorldQuestHooks.h"
#include "world/WorldViews.h"
#include "world/WorldWindows.h"
#include "world/requests/InstanceEntryRequests.h"
#include "world/requests/InstanceRunRequests.h"

namespace corvel {

namespace {

void ShowError(const std::string& message) {
    ClientViews::Current().ShowMessageBoxAsError("Error", message, "OK", nullptr);
}

// The message box comes first, then the callback, which may be empty. A missing reason shows as an
// empty message, while onError still receives the reason as it came.
void ShowErrorAndCall(const InstanceUtil::ErrorCallback& onError, std::int16_t code,
                      const ClientRequestWithResponseHandler::Reason& reason) {
    ShowError(reason.value_or(""));
    if (onError) onError(code, reason);
}

// The request is sent here, so a caller must attach its OnGetUnstartedInstance handler beforehand.
// The two callers treat an unstarted instance differently: one reports an error, the other opens
// the pre-instance window.
void SendCommonSolo(const std::shared_ptr<GetSoloInstanceRequest>& request,
                    InstanceUtil::ErrorCallback onError) {
    request->OnGetInstance.Add(&InstanceUtil::OnGetSoloInstance);
    request->OnError.Add(
        [onError](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
            ShowErrorAndCall(onError, code, reason);
        });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

std::shared_ptr<GetSoloInstanceRequest> OpenLiveSoloInstance(const InstanceRef& instanceRef,
                                                             InstanceUtil::ErrorCallback onError) {
    auto request = std::make_shared<GetSoloInstanceRequest>(instanceRef);
    // onError is copied into this handler because the same callback is moved into SendCommonSolo
    // below. An unstarted instance counts as a failure here, reported with code 0 and no reason.
    request->OnGetUnstartedInstance.Add([onError](const std::shared_ptr<SoloInstanceStateData>&) {
        ShowError("Not currently in instance");
        if (onError) onError(0, std::nullopt);
    });
    SendCommonSolo(request, std::move(onError));
    return request;
}

std::shared_ptr<GetGroupInstanceRequest> OpenLiveGroupInstance(const InstanceRef& instanceRef,
                                                               InstanceUtil::ErrorCallback onError) {
    auto request = std::make_shared<GetGroupInstanceRequest>(instanceRef, true, false);
    request->OnError.Add(
        [onError](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
            ShowErrorAndCall(onError, code, reason);
        });
    request->OnGetInstance.Add([onError](const std::shared_ptr<BaseGroupInstanceStateData>& state,
                                         const std::shared_ptr<BaseGroupInstanceContentData>& content,
                                         const std::shared_ptr<GroupInstanceInviteData>&) {
        // An answer without its state or content has nothing to open.
        if (!state || !content) {
            InstanceUtil::OnInstanceError(0, "The instance could not be read.");
            if (onError) onError(0, std::nullopt);
            return;
        }
        auto& views = WorldViews::Current();
        // The lobby phase is tested first, so it wins even over a state that has a run. Past the
        // lobby, a current run goes straight to the scene, and a state without one opens the
        // pre-instance window.
        if (state->phase == GroupInstancePhase::Lobby)
            Windows::Open(WorldWindows::GROUP_INSTANCE_LOBBY, state->InstanceRef(), content->instanceID,
                          state->summonerCharID);
        else if (state->CurrentRun())
            views.LoadGroupInstanceScene(content, state);
        else
            Windows::Open(WorldWindows::PRE_INSTANCE, state, content);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
    return request;
}

}  // namespace

std::vector<QuestStateData> InstanceUtil::GetQuestsByPhase(const std::vector<QuestProgressionPhase>& phases) {
    auto* hooks = WorldQuestHooks::Current();
    if (!hooks) return {};
    auto quests = hooks->QuestsByPhases(phases);
    // Oldest first, which FindQuestOverrideSoloInstance relies on; quests with equal dates keep
    // the order in which the hooks gave them.
    std::ranges::stable_sort(quests, {}, &QuestStateData::dateCreated);
    return quests;
}

// The oldest started quest that replaces this instance wins. If quests A and B both have the
// source "cave", and A, created earlier, leads to "cave_a" and B to "cave_b", the result is
// "cave_a". A quest missing from the codex or without an instance of its own is passed over, and
// with no match the id comes back unchanged.
std::string InstanceUtil::FindQuestOverrideSoloInstance(const std::string& instanceContentID) {
    for (const auto& quest : GetQuestsByPhase({QuestProgressionPhase::Started})) {
        const auto content = Codex::QuestBook().Lookup(quest.questID);
        if (!content) continue;
        if (content->sourceInstanceID == instanceContentID && content->questInstanceID)
            return *content->questInstanceID;
    }
    return instanceContentID;
}

void InstanceUtil::OpenSoloInstanceWithContent(const std::string& instanceContentID, ErrorCallback onError) {
    // The override id is used from here on, for the request as well as the codex lookup, so that
    // the window shows the content belonging to the state received.
    const std::string id = FindQuestOverrideSoloInstance(instanceContentID);
    auto request = std::make_shared<GetSoloInstanceRequest>(id);
    request->OnGetUnstartedInstance.Add([id](const std::shared_ptr<SoloInstanceStateData>& state) {
        Windows::Open(WorldWindows::PRE_INSTANCE, state, Codex::SoloInstanceBook().Lookup(id));
    });
    SendCommonSolo(request, std::move(onError));
}

void InstanceUtil::OnGetSoloInstance(const std::shared_ptr<SoloInstanceStateData>& state,
                                     const std::shared_ptr<SoloInstanceContentData>& content) {
    // A start answer may lack its state or content; there is then nothing to open.
    if (!state || !content) {
        OnInstanceError(0, "The instance could not be read.");
        return;
    }
    // Quest hooks may be absent; the instance then loads as an ordinary one, not as a tutorial.
    auto* hooks = WorldQuestHooks::Current();
    const bool tutorial = hooks && hooks->IsTutorialInstanceActive(content->instanceID);
    WorldViews::Current().LoadSoloInstanceScene(content, state, tutorial);
}

void InstanceUtil::OpenGroupInstanceWithContent(const std::string& instanceContentID, ErrorCallback onError) {
    // This screen covers only the first request and is lifted by any answer to it, error included;
    // OpenInstance holds its own for the second.
    ClientViews::Current().ShowLoadingScreen();
    auto request = std::make_shared<GetOrSummonGroupInstanceFromTerritoryNodeRequest>(instanceContentID);
    request->OnError.Add(
        [onError](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
            ShowError(fmt::format("{} (code: {})", reason.value_or(""), code));
            if (onError) onError(code, reason);
        });
    request->OnGetOrSummonInstance.Add([onError](const std::shared_ptr<BaseGroupInstanceStateData>& state) {
        if (!state) {
            OnInstanceError(0, "The instance could not be read.");
            if (onError) onError(0, std::nullopt);
            return;
        }
        OpenInstance(state->InstanceRef(), onError);
    });
    request->OnAnyResponse.Add([] { ClientViews::Current().LiftLoadingScreen(); });
    Server::Instance()->SendRequest(request);
}

std::shared_ptr<ClientRequestWithResponseHandler> InstanceUtil::OpenInstance(const InstanceRef& instanceRef,
                                                                             ErrorCallback onError) {
    switch (instanceRef.instanceType) {
        case InstanceType::Group:
        case InstanceType::Guild:
            return OpenLiveGroupInstance(instanceRef, std::move(onError));
        case InstanceType::Solo:
            return OpenLiveSoloInstance(instanceRef, std::move(onError));
        // A type outside the three fails at once, with no request: the error is shown, onError
        // gets code 0, and the caller receives a null pointer it must expect.
        default:
            ShowError("Cannot open instance.");
            if (onError) onError(0, std::nullopt);
            return nullptr;
    }
}

void InstanceUtil::DoStartSoloInstanceRunFlow(const std::string& instanceContentID,
                                              const std::string& formationID, ErrorCallback) {
    if (instanceContentID.empty()) throw std::invalid_argument("instanceContentID");
    auto request = std::make_shared<StartNewSoloInstanceRunRequest>(instanceContentID, formationID);
    request->OnError.Add(&InstanceUtil::OnInstanceError);
    request->OnGetInstance.Add(&InstanceUtil::OnGetSoloInstance);
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void InstanceUtil::DoStartGroupInstanceRunFlow(
    std::shared_ptr<const BaseGroupInstanceContentData> contentData, const InstanceRef& instanceRef,
    const std::string& formationID, ErrorCallback) {
    if (!instanceRef.mongoID) throw std::invalid_argument("instanceRef");
    auto request = std::make_shared<StartGroupInstanceRunRequest>(instanceRef, formationID);
    request->OnError.Add(&InstanceUtil::OnInstanceError);
    // The handler's copy of the shared pointer keeps the content alive until the answer arrives,
    // as that answer brings only the state.
    request->OnStartInstance.Add([contentData](const std::shared_ptr<BaseGroupInstanceStateData>& state) {
        if (state) WorldViews::Current().LoadGroupInstanceScene(contentData, state);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void InstanceUtil::DoCompleteGroupInstanceRunFlow(
    const std::string& contentID, const InstanceRef& instanceRef,
    std::function<void(const InstanceCompletionResults&)> onSuccess, std::function<void()> onReceivedRewards,
    ErrorCallback onError) {
    auto request = std::make_shared<CompleteGroupInstanceRequest>(contentID, instanceRef);
    request->OnError.Add(
        [onError](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
            OnInstanceError(code, reason);
            if (onError) onError(code, reason);
        });
    request->OnComplete.Add(
        [instanceRef, onSuccess, onReceivedRewards](bool isVictory, const std::vector<ItemQtyRef>& rewards,
                                                    const InventorySaveResult& saveResult) {
            // The inventory is updated first, so that onSuccess and the result window already find
            // it in its new state.
            Corvel2::Instance().inventory().UpdateInventoryState(saveResult);
            const InstanceCompletionResults results(rewards);
            // onSuccess means that the server completed the run, not that the player won: it is
            // called for a defeat too, before the window opens.
            if (onSuccess) onSuccess(results);
            if (isVictory)
                Windows::Open(WorldWindows::VICTORY, instanceRef, results, std::nullopt, onReceivedRewards);
            else
                Windows::Open(WorldWindows::FAILURE, instanceRef, results, onReceivedRewards);
        });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

// A locked formation gets a choice instead of a plain error: "Continue" has no action attached,
// while "Manage" opens the instances window. Any other code becomes a single message; code 0 with
// the reason "Not found" reads "There was an error loading the instance: Not found (code: 0)".
void InstanceUtil::OnInstanceError(std::int16_t errorCode,
                                   const ClientRequestWithResponseHandler::Reason& reason) {
    auto& views = ClientViews::Current();
    if (errorCode == ErrorCode::FORMATION_LOCKED) {
        views.ShowChoiceBoxInScene("Error", reason.value_or(""), "Continue", "Manage", nullptr,
                                   [] { Windows::Open(WorldWindows::INSTANCES, InstanceType::None); });
        return;
    }
    // The reason is the server's text: it fills the message and is never read as a format.
    views.ShowMessageBoxAsError(
        "Error",
        fmt::format("{} (code: {})", "There was an error loading the instance: " + reason.value_or(""),
                    errorCode),
        "OK", nullptr);
}

// Each type has its own codex book, so a content id is looked up only together with its type. A
// type without a book gives null, which callers must handle.
std::shared_ptr<BaseInstanceContentData> InstanceUtil::LookupContentForTypeAndContentID(
    InstanceType instanceType, const std::string& contentID) {
    switch (instanceType) {
        case InstanceType::Solo:
            return Codex::SoloInstanceBook().Lookup(contentID);
        case InstanceType::Group:
            return Codex::GroupInstanceBook().Lookup(contentID);
        case InstanceType::Guild:
            return Codex::GuildInstanceBook().Lookup(contentID);
        default:
            return nullptr;
    }
}

}  // namespace corvel
