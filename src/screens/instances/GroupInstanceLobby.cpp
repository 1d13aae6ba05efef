/*
 * Runs the waiting room of a guild or group instance, from the join to entering, leaving or
 * disbanding. The asset joins on the server, fetches the lobby's state and then shows the window;
 * while it is on the window stack it fetches again once its state grows older than UPDATE_TIME. A
 * fetched state goes through SetLobbyStateData, which works out who came and who left and raises
 * the events that the window redraws from. The window's buttons send requests, several of which
 * close the asset when they succeed, and that close makes the window leave the chat room.
 */
#include "screens/instances/GroupInstanceLobby.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "assets/avatars/PlayerIconUtil.h"
#include "client/ClientViews.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/time/SecondTimer.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "foundation/util/TimeUtil.h"
#include "screens/chat/ChatMessageList.h"
#include "screens/instances/GroupInstanceChatWindow.h"
#include "screens/instances/InviteFriendsWindow.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/chat/ChatServerResponseHandler.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/ButtonColors.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"
#include "world/WorldWindows.h"
#include "world/flows/InstanceUtil.h"
#include "world/requests/InstanceEntryRequests.h"
#include "world/requests/InstanceRunRequests.h"

namespace corvel {

namespace {

// The refusal code that CreateGetGroupInstanceRequest takes as the player's dismissal from the
// lobby; it shows other codes as errors.
constexpr std::int16_t NOT_IN_INSTANCE = 12;

void ShowErrorBox(const std::string& message) {
    ClientViews::Current().ShowMessageBoxAsError("Error", message, "OK", nullptr);
}

void ShowSuccessBox(const std::string& message) {
    ClientViews::Current().ShowMessageBoxAsError("Success", message, "OK", nullptr);
}

// The parameters match what OnError passes, so a request can take this function directly as its
// handler. A refusal without a reason is shown with its code and an empty text.
void ShowRefusal(std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
    MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
}

// Guild and group instances are kept in separate books, so the type picks the book. Any other type
// gives null, and CreateAndShowInScene then stops with an error box before it sends a request.
std::shared_ptr<BaseGroupInstanceContentData> LookupContent(InstanceType type,
                                                            const std::string& instanceID) {
    if (type == InstanceType::Guild) return Codex::GuildInstanceBook().Lookup(instanceID);
    if (type == InstanceType::Group) return Codex::GroupInstanceBook().Lookup(instanceID);
    return nullptr;
}

// Players are matched by charID alone, so a new name or power level does not count as one player
// leaving and another joining.
bool SameCharacter(const GroupInstancePlayerData& a, const GroupInstancePlayerData& b) {
    return a.charID == b.charID;
}

}  // namespace

// ---- The lobby's asset ----

GroupInstanceLobbyUIAsset::GroupInstanceLobbyUIAsset(InstanceRef instanceRef, std::string instanceID,
                                                     std::string summonerID)
    : instanceRef(std::move(instanceRef)),
      instanceID(std::move(instanceID)),
      summonerID(std::move(summonerID)),
      groupInstanceContentData(LookupContent(this->instanceRef.instanceType, this->instanceID)) {}

std::shared_ptr<GroupInstanceLobbyUIAsset> GroupInstanceLobbyUIAsset::CreateAndShowInScene(
    const std::shared_ptr<BaseGroupInstanceTileData>& groupInstanceTileData) {
    return CreateAndShowInScene(InstanceRef(groupInstanceTileData->Type(), groupInstanceTileData->mongoID),
                                groupInstanceTileData->instanceID, groupInstanceTileData->summonerCharID);
}

std::shared_ptr<GroupInstanceLobbyUIAsset> GroupInstanceLobbyUIAsset::CreateAndShowInScene(
    InstanceRef instanceRef, std::string instanceID, std::string summonerID) {
    auto lobby = std::make_shared<GroupInstanceLobbyUIAsset>(std::move(instanceRef), std::move(instanceID),
                                                             std::move(summonerID));
    // The lobby reads the content throughout: without it there is nothing to show.
    if (!lobby->groupInstanceContentData) {
        ShowErrorBox("This instance is not known to the game. Please try again later.");
        return lobby;
    }
    auto join = std::make_shared<JoinGroupInstanceRequest>(lobby->instanceRef);
    // The handler holds the lobby by a strong pointer, because the caller may drop the returned
    // one before the answer comes.
    join->OnJoinGroupInstance.Add([lobby](const std::shared_ptr<BaseGroupInstanceStateData>& state) {
        lobby->OnJoinGroupInstance(state);
    });
    join->OnError.Add(&InstanceUtil::OnInstanceError);
    HoldLoadingScreenUntilAnswered(join);
    Server::Instance()->SendRequest(join);
    return lobby;
}

// The state in the join's reply is not used. A separate get brings the state and the invites
// together, and its success shows the window. No window is open yet, so there is no onBooted to
// close one.
void GroupInstanceLobbyUIAsset::OnJoinGroupInstance(const std::shared_ptr<BaseGroupInstanceStateData>&) {
    auto get = CreateGetGroupInstanceRequest(nullptr);
    const auto self = std::static_pointer_cast<GroupInstanceLobbyUIAsset>(shared_from_this());
    get->OnSuccess.Add([self] { self->ShowInScene(); });
    HoldLoadingScreenUntilAnswered(get);
    Server::Instance()->SendRequest(get);
}

// Serves both the first load and the periodic refresh. The handlers hold the lobby weakly, so an
// answer that comes after the lobby is gone stores nothing, though a refusal is still shown. The
// onBooted callback may be empty and runs only for NOT_IN_INSTANCE.
std::shared_ptr<GetGroupInstanceRequest> GroupInstanceLobbyUIAsset::CreateGetGroupInstanceRequest(
    std::function<void()> onBooted) {
    auto request = std::make_shared<GetGroupInstanceRequest>(instanceRef, false, true);
    const std::weak_ptr<GroupInstanceLobbyUIAsset> self =
        std::static_pointer_cast<GroupInstanceLobbyUIAsset>(shared_from_this());
    request->OnGetInstance.Add([self](const std::shared_ptr<BaseGroupInstanceStateData>& state,
                                      const std::shared_ptr<BaseGroupInstanceContentData>& content,
                                      const std::shared_ptr<GroupInstanceInviteData>& invites) {
        if (const auto lobby = self.lock()) lobby->SetLobbyStateData(state, content, invites);
    });
    request->OnError.Add([self, onBooted = std::move(onBooted)](
                             std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        if (code != NOT_IN_INSTANCE) {
            ShowRefusal(code, reason);
            return;
        }
        // Stops the refresh in OnEachSecond; a further get could be refused in the same way and
        // show this box again.
        if (const auto lobby = self.lock()) lobby->handlingSeconds = false;
        MessageBoxUIAsset::ShowInScene("Dismissed", "You have been dismissed from the group instance lobby.",
                                       "Okay", std::nullopt);
        if (onBooted) onBooted();
    });
    return request;
}

// The static empty list allows a reference to be returned before the first state has come. A
// reference into a real state is good only until SetLobbyStateData replaces that state, so callers
// should not keep it.
const std::vector<GroupInstancePlayerData>& GroupInstanceLobbyUIAsset::Players() const {
    static const std::vector<GroupInstancePlayerData> none;
    return groupInstanceStateData ? groupInstanceStateData->activePlayers : none;
}

GroupInstancePhase GroupInstanceLobbyUIAsset::Phase() const {
    return groupInstanceStateData ? groupInstanceStateData->phase : GroupInstancePhase::None;
}

void GroupInstanceLobbyUIAsset::SetLobbyStateData(const std::shared_ptr<BaseGroupInstanceStateData>& state,
                                                  const std::shared_ptr<BaseGroupInstanceContentData>&,
                                                  const std::shared_ptr<GroupInstanceInviteData>& invites) {
    // The old state, its invites and lastUpdated all stay as they were, and no event is raised.
    if (!state) return;  // An answer without its state has nothing to store.
    std::vector<GroupInstancePlayerData> added, removed;
    const auto& players = Players();
    if (players.empty()) {
        added = state->activePlayers;
    } else {
        // Two passes give the difference between the lists. If the old players are A and B and the
        // new ones are B and C, the first pass adds C and the second removes A.
        for (const auto& player : state->activePlayers)
            if (std::ranges::none_of(players, [&](const auto& old) { return SameCharacter(old, player); }))
                added.push_back(player);
        for (const auto& old : players)
            if (std::ranges::none_of(state->activePlayers,
                                     [&](const auto& now) { return SameCharacter(old, now); }))
                removed.push_back(old);
    }
    // Read before the new state is stored. Without an earlier state it is None, so a first state
    // in any other phase counts as a change.
    const auto previousPhase = Phase();
    inviteData = invites;
    // The comparison must be finished by now: the players reference points into the old state,
    // which may be freed when this pointer is replaced.
    groupInstanceStateData = state;
    lastUpdated = RealTime();
    // Raised after the state is stored, because the window's listeners read the players from the
    // lobby itself. It is raised even when both lists are empty, so that a changed power level is
    // drawn too.
    OnPlayersChanged.Raise(added, removed);
    // Expiry comes before a phase change, and only one of the two events is raised. The window
    // closes the lobby on expiry, so a new phase would no longer matter.
    if (state->phaseExpirationDate <= ServerTime::Now())
        OnExpired.Raise();
    else if (state->phase != previousPhase)
        OnPhaseChanged.Raise();
}

// Replaces the invite data between two fetches, so that the waiting time checked in PostTo already
// counts an invite that was just sent.
void GroupInstanceLobbyUIAsset::OnSendGroupInstanceInvites(const GroupInstanceInviteData& invites) {
    inviteData = std::make_shared<GroupInstanceInviteData>(invites);
}

// The one clock behind lastUpdated. Both sides of the age check in OnEachSecond must come from it.
double GroupInstanceLobbyUIAsset::RealTime() {
    return engine::Application::Current().Time().unscaledTime;
}

void GroupInstanceLobbyUIAsset::OnEachSecond() {
    if (!handlingSeconds) return;
    // The age runs from the last stored state or the last refresh sent, whichever is later, so a
    // fresh answer puts off the next get by a full UPDATE_TIME.
    if (RealTime() - lastUpdated <= UPDATE_TIME) return;
    const std::weak_ptr<GroupInstanceLobbyUIAsset> self =
        std::static_pointer_cast<GroupInstanceLobbyUIAsset>(shared_from_this());
    Server::Instance()->SendRequest(CreateGetGroupInstanceRequest([self] {
        if (const auto lobby = self.lock()) lobby->Close();
    }));
    // Set when the get is sent and not just when it is answered; otherwise a slow answer would let
    // every following second send another one.
    lastUpdated = RealTime();
}

// Starts the refresh and the listening for invite replies. Renewing onStack first drops the
// handlers of an earlier push, so pushing the asset again does not double them.
void GroupInstanceLobbyUIAsset::OnPushed() {
    onStack.Renew();
    handlingSeconds = true;
    const std::weak_ptr<GroupInstanceLobbyUIAsset> self =
        std::static_pointer_cast<GroupInstanceLobbyUIAsset>(shared_from_this());
    if (auto* timer = SecondTimer::Instance())
        timer->OnEachSecond.Add(onStack, [self] {
            if (const auto lobby = self.lock()) lobby->OnEachSecond();
        });
    if (auto* chat = ChatServer::Instance()) {
        // Public and friend invites are answered with the same type of data, so one handler stores
        // either.
        const auto store = [self](const GroupInstanceInviteData& invites) {
            if (const auto lobby = self.lock()) lobby->OnSendGroupInstanceInvites(invites);
        };
        chat->Response().OnSendGroupInstancePublicInvite.Add(onStack, store);
        chat->Response().OnSendGroupInstanceFriendInvites.Add(onStack, store);
    }
}

// Ends what OnPushed began: the timer's and the chat's handlers go with the old lifetime, and the
// flag stops the refresh.
void GroupInstanceLobbyUIAsset::OnPopped() {
    onStack.Renew();
    handlingSeconds = false;
}

// ---- A player's tile ----

void GroupInstanceLobbyPlayerTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

// A null record empties the tile. With playerData reset, OnTileClick ignores a click on it.
void GroupInstanceLobbyPlayerTile::Setup(const GroupInstancePlayerData* record) {
    if (!record) {
        playerData.reset();
        playerNameText->SetText("");
        powerLevelText->SetText("");
        PlayerIconUtil::TryCleanup(playerPortrait.Get());
        playerPortrait->Owner().SetActive(false);
        return;
    }
    // The tile keeps its own copy, because the list that the record came from is replaced by a
    // later refresh.
    playerData = *record;
    // A player's name is their own text, never mark-up.
    playerNameText->SetText(FormatComposite(PLAYER_NAME_TEXT_FORMAT, engine::RichText::Escape(record->name)));
    powerLevelText->SetText(FormatComposite(POWER_LEVEL_TEXT_FORMAT, record->powerLevel));
    playerPortrait->Owner().SetActive(true);
    // A player without headshot equipment is drawn with an empty set of slots.
    PlayerIconUtil::TryRequestAndDrawPortrait(
        record->avatar, record->headshotEquipment ? *record->headshotEquipment : EquippableSlots{},
        playerPortrait.Get());
}

// OnTileClick reads the flag; the overlay only shows it. The overlay keeps its colour and changes
// its alpha, 0.5 when chosen and 0 when not.
void GroupInstanceLobbyPlayerTile::SetHighlighted(bool value) {
    highlighted = value;
    auto color = highlightOverlay->GetColor();
    color.a = value ? 0.5f : 0.0f;
    highlightOverlay->SetColor(color);
}

// The toggle comes before the callback, because OnTileClick reads the new value to decide whether
// the player is now chosen.
void GroupInstanceLobbyPlayerTile::OnPointerClick(engine::PointerEventData&) {
    SetHighlighted(!highlighted);
    if (OnClick) OnClick(*this);
}

void GroupInstanceLobbyPlayerTile::OnDestroy() {
    // The callback holds a bare pointer to the lobby, so the tile lets go of it when it ends.
    OnClick = nullptr;
    PlayerIconUtil::TryCleanup(playerPortrait.Get());
}

// ---- The lobby ----

void GroupInstanceLobby::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Start", [this] { OnStartButtonClick(); });
    fields.Action("Disband", [this] { OnDisbandButtonClick(); });
    fields.Action("Dismiss", [this] { OnDismissButtonClick(); });
    fields.Action("Leave", [this] { OnAbandonButtonClick(); });
    fields.Action("ProvincePost", [this] { OnProvincePostButtonClick(); });
    fields.Action("GuildPost", [this] { OnGuildPostButtonClick(); });
    fields.Action("WorldPost", [this] { OnWorldPostButtonClick(); });
    fields.Action("InviteFriends", [this] { OnInviteFriendsClick(); });
}

// Which of these buttons belongs on screen depends on whether the player is the summoner, and that
// is settled only in OnSetup. Until then all three stay hidden.
void GroupInstanceLobby::Awake() {
    dismissButton->Owner().SetActive(false);
    disbandButton->Owner().SetActive(false);
    abandonButton->Owner().SetActive(false);
}

// Without an asset or a character id the answer is false, so the player gets the buttons and the
// checks of an ordinary member.
bool GroupInstanceLobby::IsSummoner() const {
    const auto lobby = TypedAsset();
    const auto& id = Corvel2::Instance().character().ID;
    return lobby && id && *id == lobby->SummonerID();
}

void GroupInstanceLobby::OnSetup() {
    const auto lobby = TypedAsset();
    if (!lobby) return;
    const auto type = lobby->GetInstanceRef().instanceType;
    if (type == InstanceType::Guild) windowFrame->SetTitle("Guild Instance Lobby");
    if (type == InstanceType::Group) windowFrame->SetTitle("Group Instance Lobby");
    const bool summoner = IsSummoner();
    // The summoner sees Dismiss and Disband; the other players see Leave in their place.
    dismissButton->Owner().SetActive(summoner);
    disbandButton->Owner().SetActive(summoner);
    abandonButton->Owner().SetActive(!summoner);
    if (const auto& content = lobby->ContentData())
        recommendedpowerLvlText->SetText(std::to_string(content->instanceMapData.powerLevel));
    Listen(lobby->OnPlayersChanged, &GroupInstanceLobby::OnPlayersChanged);
    Listen(lobby->OnPhaseChanged, &GroupInstanceLobby::OnPhaseChanged);
    Listen(lobby->OnExpired, &GroupInstanceLobby::OnExpired);
    Listen(lobby->OnClose, &GroupInstanceLobby::OnClose);
    // A guild instance is not offered to the province, the world or friends, so these buttons are
    // shown for group instances alone.
    provincePostButton->Owner().SetActive(type == InstanceType::Group);
    worldPostButton->Owner().SetActive(type == InstanceType::Group);
    inviteFriendsButton->Owner().SetActive(type == InstanceType::Group);
    chatPanel->Setup(*this, type);
    if (!summoner) startButton->SetText("Enter");
    // A state stored before this window began to listen raises no event for it, so the two
    // handlers are called by hand to draw that state.
    OnPlayersChanged(lobby->Players(), {});
    OnPhaseChanged();
}

void GroupInstanceLobby::ShowCount() {
    const auto lobby = TypedAsset();
    if (!lobby) return;
    const auto& content = lobby->ContentData();
    // With three players in a lobby for five, the format is given 3 and 5. Without content the
    // maximum is given as 0.
    groupMemberCountText->SetText(FormatComposite(GROUP_MEMBER_COUNT_TEXT_FORMAT,
                                                  static_cast<std::int64_t>(lobby->Players().size()),
                                                  content ? content->maxPlayers : 0));
}

void GroupInstanceLobby::ShowPlayers() {
    const auto lobby = TypedAsset();
    if (!lobby) return;
    playerScrollList->Show<GroupInstanceLobbyPlayerTile>(
        lobby->Players(), [this](GroupInstanceLobbyPlayerTile& tile, const GroupInstancePlayerData& player) {
            tile.Setup(&player);
            // The highlight is set again from the stored ids at each redraw, so a choice stays
            // with the character whichever tile shows them.
            tile.SetHighlighted(std::ranges::find(highlightedPlayerTiles, player.charID) !=
                                highlightedPlayerTiles.end());
            tile.OnClick = [this](GroupInstanceLobbyPlayerTile& clicked) { OnTileClick(clicked); };
        });
}

// The added players are not needed, because the whole list is drawn again from the lobby. The
// removed ones matter for the selection, which is kept apart from that list.
void GroupInstanceLobby::OnPlayersChanged(const std::vector<GroupInstancePlayerData>&,
                                          const std::vector<GroupInstancePlayerData>& removed) {
    ShowCount();
    // A player who left can no longer be dismissed.
    for (const auto& player : removed) std::erase(highlightedPlayerTiles, player.charID);
    ShowPlayers();
}

void GroupInstanceLobby::OnTileClick(GroupInstanceLobbyPlayerTile& tile) {
    if (!tile.PlayerData()) return;
    const auto& id = tile.PlayerData()->charID;
    // The id is always erased first and put back only if the tile is highlighted, so it stands in
    // the selection at most once however often the tile is clicked.
    std::erase(highlightedPlayerTiles, id);
    if (tile.Highlighted()) highlightedPlayerTiles.push_back(id);
}

void GroupInstanceLobby::OnPhaseChanged() {
    const auto lobby = TypedAsset();
    if (!lobby) return;
    if (lobby->Phase() == GroupInstancePhase::Abandoned) {
        ShowSuccessBox("Summoner has disbanded the group instances");
        lobby->Close();
    }
    // The summoner's button does not depend on the phase, since it is the one that sends the start
    // request. The other players can press theirs only while the instance is Running.
    if (IsSummoner()) return;
    const bool running = lobby->Phase() == GroupInstancePhase::Running;
    startButton->SetInteractable(running);
    startButton->SetColor(running ? StandardColor::Purple : StandardColor::Gray);
}

void GroupInstanceLobby::OnExpired() {
    ShowSuccessBox("The group instance is no longer active");
    if (const auto lobby = TypedAsset()) lobby->Close();
}

void GroupInstanceLobby::OnClose() {
    // A public post that still waits for its reply is ended first, so its loading screen does not
    // outlast the lobby.
    ClosePublicPost();
    chatPanel->LeaveChat();
}

// The same button does two things. The summoner asks the server to start the instance and enters
// on the reply; any other player enters an instance that already runs, without a start request.
void GroupInstanceLobby::OnStartButtonClick() {
    const auto lobby = TypedAsset();
    if (!lobby) return;
    if (IsSummoner()) {
        auto request = std::make_shared<StartGroupInstanceRequest>(lobby->GetInstanceRef());
        request->OnStartGroupInstance.Add([lobby](const std::shared_ptr<BaseGroupInstanceStateData>& state) {
            // The reference in the reply is preferred. The lobby's own one serves when the reply
            // carries no state.
            InstanceUtil::OpenInstance(state ? state->InstanceRef() : lobby->GetInstanceRef());
            lobby->Close();
        });
        request->OnError.Add(&InstanceUtil::OnInstanceError);
        HoldLoadingScreenUntilAnswered(request);
        Server::Instance()->SendRequest(request);
        return;
    }
    // The same rule that greys the button in OnPhaseChanged, held here for the action itself.
    if (lobby->Phase() != GroupInstancePhase::Running) return;
    // A guild instance is no territory's node: it opens by its reference.
    if (lobby->GetInstanceRef().instanceType == InstanceType::Guild)
        InstanceUtil::OpenInstance(lobby->GetInstanceRef());
    else
        InstanceUtil::OpenGroupInstanceWithContent(lobby->InstanceID());
    lobby->Close();
}

void GroupInstanceLobby::OnDisbandButtonClick() {
    const auto lobby = TypedAsset();
    if (!lobby) return;
    if (!IsSummoner()) {
        ShowErrorBox("Only the summoner can disband a group instance");
        return;
    }
    // The question may stay open longer than the lobby, so the box holds it weakly. After a Yes
    // the request's handler holds it strongly, so that the reply can still close it.
    const std::weak_ptr<GroupInstanceLobbyUIAsset> weak = lobby;
    ClientViews::Current().ShowChoiceBoxInScene(
        "Disband", "Are you sure? Can not be undone", "Yes", "No",
        [weak] {
            const auto open = weak.lock();
            if (!open) return;
            auto request = std::make_shared<DisbandGroupInstanceRequest>(open->GetInstanceRef());
            request->OnDisband.Add([open] {
                ShowSuccessBox("Group Instance has been disbanded.");
                open->Close();
            });
            request->OnError.Add(&ShowRefusal);
            HoldLoadingScreenUntilAnswered(request);
            Server::Instance()->SendRequest(request);
        },
        nullptr);
}

void GroupInstanceLobby::OnDismissButtonClick() {
    if (highlightedPlayerTiles.empty()) {
        ShowErrorBox("You must select a player to dismiss");
        return;
    }
    ClientViews::Current().ShowChoiceBoxInScene(
        "Dismiss Players", "Are you sure? Can not be undone", "Yes", "No",
        [self = engine::Ref<GroupInstanceLobby>(this)] {
            if (self) self->SendDismiss();
        },
        nullptr);
}

void GroupInstanceLobby::SendDismiss() {
    const auto lobby = TypedAsset();
    if (!lobby) return;
    // A copy, because clicks can change the selection before the reply comes. The reply then
    // removes exactly the ids that were sent.
    const auto ids = highlightedPlayerTiles;
    // If the summoner is among the chosen players, the whole request is refused and nobody is
    // dismissed.
    if (std::ranges::find(ids, lobby->SummonerID()) != ids.end()) {
        ShowErrorBox("Can not dismiss the summoner");
        return;
    }
    auto request = std::make_shared<DismissPlayersFromGroupInstanceRequest>(lobby->GetInstanceRef(), ids);
    // Added under the window itself, because the handler reads and changes the window's members.
    request->OnDismiss.Add(this, [this, ids] {
        for (const auto& id : ids) std::erase(highlightedPlayerTiles, id);
        if (const auto open = TypedAsset()) {
            // Takes the dismissed players out of the stored state without waiting for the next
            // refresh: of five players with two dismissed, three are shown at once. That refresh
            // will then not report them as removed, which is why their ids are erased from the
            // selection here.
            if (auto state = open->StateData())
                std::erase_if(state->activePlayers, [&](const GroupInstancePlayerData& player) {
                    return std::ranges::find(ids, player.charID) != ids.end();
                });
        }
        ShowCount();
        ShowPlayers();
        ShowSuccessBox("Player(s) have been dismissed.");
    });
    request->OnError.Add(&InstanceUtil::OnInstanceError);
    Server::Instance()->SendRequest(request);
    if (auto* chat = ChatServer::Instance()) {
        // The kick's reply only ends the wait for it.
        kick.Renew();
        chat->Response().OnKickUserFromGroupInstanceRoom.Add(kick, [this] { kick.Renew(); });
        chat->Response().OnKickUserFromGroupInstanceRoomError.Add(
            kick, [this](const std::string&) { kick.Renew(); });
        chat->Request().KickUsersFromGroupInstanceRoom(lobby->GetInstanceRef().mongoID.value_or(""), ids);
    }
    // The loading screen waits for the answer to the dismissal, not for the chat's answer to the
    // kick.
    HoldLoadingScreenUntilAnswered(request);
}

void GroupInstanceLobby::OnAbandonButtonClick() {
    const auto lobby = TypedAsset();
    if (!lobby) return;
    // A summoner ends the lobby by disbanding it. OnSetup hides Leave from them, and the same rule
    // is held here.
    if (IsSummoner()) {
        ShowErrorBox("Summoner can not leave the group instance");
        return;
    }
    auto request = std::make_shared<QuitGroupInstanceRequest>(lobby->InstanceID(), lobby->GetInstanceRef());
    request->OnQuit.Add([lobby] {
        ShowSuccessBox("You have been removed from the group instance");
        lobby->Close();
    });
    request->OnError.Add(&ShowRefusal);
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void GroupInstanceLobby::OnProvincePostButtonClick() {
    PostTo(ChatRooms::Province);
}

void GroupInstanceLobby::OnGuildPostButtonClick() {
    PostTo(ChatRooms::Guild);
}

void GroupInstanceLobby::OnWorldPostButtonClick() {
    PostTo(ChatRooms::World);
}

// The single place where the wait for a public invite ends, used by the reply, the error, a
// disconnect and the lobby's close. It may be called with nothing pending, and resetting the token
// keeps it from being released twice.
void GroupInstanceLobby::ClosePublicPost() {
    publicPost.Renew();
    if (publicPostToken) {
        LoadingScreen::Release(publicPostToken);
        publicPostToken.reset();
    }
}

// Sends an invite to one public room, unless that room's waiting time still runs. Only one such
// post is awaited at a time.
void GroupInstanceLobby::PostTo(ChatRooms room) {
    const auto lobby = TypedAsset();
    if (!lobby) return;
    const auto& invites = lobby->InviteData();
    // The invite time is in milliseconds, and the division drops the part of a second: 45,500 left
    // gives 45 seconds, while 900 left gives 0 and the invite may go out. Without invite data
    // there is no wait.
    const std::int64_t left =
        invites ? (invites->GetPublicInviteTime(room) - TimeUtil::DateTimeToMilliseconds(ServerTime::Now())) /
                      1000
                : 0;
    // Held within 32 bits before the cast, so a very distant time still counts as a wait. A time
    // already past gives zero or less and passes the check below.
    const auto seconds = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, INT32_MIN, INT32_MAX));
    if (seconds >= 1) {
        MessageBoxUIAsset::ShowAsError(
            "Error",
            FormatComposite("{0} until an invite can be sent again",
                            TimeUtil::FormatTime(seconds, TimeUtil::DetailLevel::Seconds)),
            "OK");
        return;
    }
    auto* chat = ChatServer::Instance();
    // Without the chat no reply would come, and the loading screen would stay.
    if (!chat || !ChatController::Instance().IsConnected()) {
        MessageBoxUIAsset::ShowAsError("Error", "Not connected to the chat server. Please try again shortly.",
                                       "OK");
        return;
    }
    // An earlier post that still waits is ended first. Its token would otherwise be overwritten
    // below, and nothing could release its loading screen.
    ClosePublicPost();
    // The asset listens for the same reply in OnPushed and stores the new invite times there. This
    // handler only ends the wait and tells the player.
    chat->Response().OnSendGroupInstancePublicInvite.Add(publicPost, [this](const GroupInstanceInviteData&) {
        ClosePublicPost();
        MessageBoxUIAsset::ShowInScene("Success", "Group instance invite has been sent", "OK", std::nullopt);
    });
    chat->Response().OnSendGroupInstancePublicInviteError.Add(publicPost, [this](const std::string& error) {
        ClosePublicPost();
        // The chat server's text may carry what a player typed.
        MessageBoxUIAsset::ShowAsError("Error", engine::RichText::Escape(error), "OK");
    });
    // A request cut off by a lost connection may get no reply, so the disconnect has to take down
    // the loading screen too.
    chat->OnDisconnect.Add(publicPost, [this] { ClosePublicPost(); });
    chat->Request().SendPublicGroupInstanceInvite(room, lobby->GetInstanceRef());
    publicPostToken = LoadingScreen::Token::CreateNew("the public invitation");
    LoadingScreen::Show(publicPostToken);
}

void GroupInstanceLobby::OnInviteFriendsClick() {
    const auto lobby = TypedAsset();
    if (!lobby) return;
    // Stays without a value when the lobby has no invite data. Otherwise it is a copy, so moving
    // it into the friends window leaves the lobby's own data as it was.
    std::optional<std::vector<GroupInstanceFriendInviteData>> friendInvites;
    if (const auto& invites = lobby->InviteData()) friendInvites = invites->friendInvites;
    InviteFriendsUIAsset::CreateAndShowInScene(lobby->GetInstanceRef(), std::move(friendInvites),
                                               lobby->SummonerID());
}

// Registers the lobby's window together with the two component types that it works with, the
// player's tile and the chat panel.
void RegisterGroupInstanceLobbyTypes(engine::Application& app) {
    RegisterWindow<GroupInstanceLobby>(app, WorldWindows::GROUP_INSTANCE_LOBBY);
    app.Types().Register<GroupInstanceLobbyPlayerTile>();
    app.Types().Register<GroupInstanceChatWindow>();
}

}  // namespace corvel
