/*
 * Shows the player's chat friends as tiles and sends the selected ones an invitation to one group
 * instance. OnSetup pairs each friend record with the matching invitation held by the window's
 * asset and hands both to a tile. A tap flips the tile's highlight first and then reaches
 * OnInviteFriendTileClick, which keeps the list of selected ids in step with it. OnSendInvite
 * checks that list against the same invitations, sends it and waits for the reply through handlers
 * bound to the shared lifetime `sending`.
 */
#include "screens/instances/InviteFriendsWindow.h"

#include <algorithm>
#include <stdexcept>

#include "client/ClientViews.h"
#include "data/time/SecondTimer.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "foundation/util/TimeUtil.h"
#include "screens/chat/ChatMessageList.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/chat/ChatServerResponseHandler.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel {

const GroupInstanceFriendInviteData* InviteFriendsUIAsset::GetFriendInviteData(
    const std::string& charID) const {
    if (!friendInvites) return nullptr;
    // The result points into the asset's own vector, so it is good for as long as the asset lives.
    // Tiles copy the invitation instead of keeping this pointer.
    const auto found = std::ranges::find(*friendInvites, charID, &GroupInstanceFriendInviteData::charID);
    return found == friendInvites->end() ? nullptr : &*found;
}

// ---- A friend's tile ----

void GroupInstanceInviteFriendTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

std::int32_t GroupInstanceInviteFriendTile::RemainingSeconds(const GroupInstanceFriendInviteData& invite) {
    // Division drops the started second: with 1,900 ms left this gives 1, with 900 ms left it
    // gives 0. A cooldown that has passed gives zero or a negative number. The clamp keeps a
    // far-off time from wrapping when it is narrowed to 32 bits.
    const std::int64_t left = (invite.time - TimeUtil::DateTimeToMilliseconds(ServerTime::Now())) / 1000;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, INT32_MIN, INT32_MAX));
}

void GroupInstanceInviteFriendTile::Setup(ChatFriendData* friendData,
                                          const GroupInstanceFriendInviteData* inviteData) {
    // This check comes before any member changes, so a tile keeps its former contents when Setup
    // throws.
    if (!friendData) throw std::invalid_argument("chatFriendData");
    // Starts from a fresh record, so nothing of a friend shown earlier remains. Three fields are
    // copied; the others keep their defaults, and readers of FriendData() should not rely on them.
    chatFriendData.emplace();
    chatFriendData->charID = friendData->charID;
    chatFriendData->name = friendData->name;
    chatFriendData->online = friendData->online;
    friendInviteData = inviteData ? std::optional(*inviteData) : std::nullopt;
    // A friend's name is their own text, never mark-up.
    playerName->SetText(engine::RichText::Escape(friendData->name));
    chatStatusIcon->Setup(*friendData);
    SetInviteSent();
    // A tile starts out unselected, which matches OnSetup emptying the list of selected ids before
    // it builds the tiles.
    SetHightlight(false);
    if (auto* timer = SecondTimer::Instance())
        timer->OnEachSecond.Listen(this, &GroupInstanceInviteFriendTile::OnEachSecond);
}

void GroupInstanceInviteFriendTile::SetInviteSent() {
    // Evaluated again on each tick of the timer, so the check mark follows IsAlreadyInvited()
    // without another Setup. A friend with no invitation gets no mark.
    inviteSent = friendInviteData && friendInviteData->IsAlreadyInvited();
    checkmark->Owner().SetActive(inviteSent);
}

void GroupInstanceInviteFriendTile::SetHightlight(bool visible) {
    highlighted = visible;
    // Reads the colour back and changes its alpha alone, so the overlay keeps its own tint.
    auto color = highlightOverlay->GetColor();
    color.a = visible ? 0.5f : 0.0f;
    highlightOverlay->SetColor(color);
}

void GroupInstanceInviteFriendTile::OnEachSecond() {
    if (chatFriendData) SetInviteSent();
}

void GroupInstanceInviteFriendTile::OnPointerClick(engine::PointerEventData&) {
    // While at least one whole second of cooldown is left, the tap ends in a message that tells
    // the wait. It returns before the toggle, so neither the highlight nor the window's selection
    // changes.
    if (friendInviteData) {
        const auto seconds = RemainingSeconds(*friendInviteData);
        if (seconds > 0) {
            MessageBoxUIAsset::ShowAsError(
                "Error",
                FormatComposite("{0} until an invite can be sent again",
                                TimeUtil::FormatTime(seconds, TimeUtil::DetailLevel::Seconds)),
                "OK");
            return;
        }
    }
    // The toggle must come before the callback, because OnInviteFriendTileClick reads
    // Highlighted() to decide whether the id is added or removed.
    SetHightlight(!highlighted);
    if (OnClick) OnClick(*this);
}

// ---- The window ----

void InviteFriendsList::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Invite", [this] { OnSendInvite(); });
}

void InviteFriendsList::OnSetup() {
    const auto window = TypedAsset();
    if (!window) return;
    highlightedinviteFriendTiles.clear();
    // The controller's own records, whose online changes the tiles' marks follow.
    auto& collection = ChatController::Instance().Friends;
    std::vector<ChatFriendData*> friends;
    // Leaves out the summoner and any friend for whom the controller has no record. The null test
    // matters, as a tile's Setup throws without a friend.
    for (const auto& each : collection.DataCollection())
        if (each.charID != window->SummonerID())
            if (auto* record = collection.GetChatData(each.charID)) friends.push_back(record);
    inviteFriendTileScrollList->Show<GroupInstanceInviteFriendTile>(
        friends, [this, window](GroupInstanceInviteFriendTile& tile, ChatFriendData* each) {
            tile.Setup(each, window->GetFriendInviteData(each->charID));
            tile.OnClick = [this](GroupInstanceInviteFriendTile& clicked) {
                OnInviteFriendTileClick(clicked);
            };
        });
}

void InviteFriendsList::OnInviteFriendTileClick(GroupInstanceInviteFriendTile& tile) {
    if (!tile.FriendData()) return;
    const auto& id = tile.FriendData()->charID;
    // Erasing first keeps an id from being listed twice, and a friend selected again moves to the
    // end. With A and B selected, tapping A off leaves B, and tapping it on again gives B, A. The
    // reference `id` belongs to the tile's copy, so the erase does not disturb it.
    std::erase(highlightedinviteFriendTiles, id);
    if (tile.Highlighted()) highlightedinviteFriendTiles.push_back(id);
}

void InviteFriendsList::OnSendInvite() {
    const auto window = TypedAsset();
    if (!window) return;
    if (highlightedinviteFriendTiles.empty()) {
        ClientViews::Current().ShowMessageBoxAsError("Error", "Must select a friend to invite.", "OK",
                                                     nullptr);
        return;
    }
    // The whole selection is checked before anything is sent, so one friend already invited stops
    // the request for all of them and the selection stays as it was.
    for (const auto& id : highlightedinviteFriendTiles) {
        const auto* invite = window->GetFriendInviteData(id);
        if (invite && invite->IsAlreadyInvited()) {
            ClientViews::Current().ShowMessageBoxAsError(
                "Error", "Can not invite one of the selected friends.", "OK", nullptr);
            return;
        }
    }
    auto* chat = ChatServer::Instance();
    if (!chat || !ChatController::Instance().IsConnected()) {
        MessageBoxUIAsset::ShowAsError("Error", "Not connected to the chat server. Please try again shortly.",
                                       "OK");
        return;
    }
    chat->Request().SendGroupInstanceFriendInvites(highlightedinviteFriendTiles, window->GroupInstanceRef());
    sending.Renew();
    // The reply handler and the message box hold the asset weakly, so waiting for an answer does
    // not keep a closed window's asset alive. If it is gone by the time the box calls back, there
    // is nothing to close.
    const std::weak_ptr<InviteFriendsUIAsset> weak = window;
    chat->Response().OnSendGroupInstanceFriendInvites.Add(
        sending, [this, weak](const GroupInstanceInviteData&) {
            sending.Renew();
            LoadingScreen::Hide();
            ClientViews::Current().ShowMessageBoxAsError("Success", "Friend invites have been sent", "OK",
                                                         [weak] {
                                                             if (const auto open = weak.lock()) open->Close();
                                                         });
        });
    chat->Response().OnSendGroupInstanceFriendInvitesError.Add(sending, [this](const std::string& error) {
        sending.Renew();
        LoadingScreen::Hide();
        // The chat server's text may carry what a player typed.
        MessageBoxUIAsset::ShowAsError("Error", engine::RichText::Escape(error), "OK");
    });
}

void RegisterInviteFriendsTypes(engine::Application& app) {
    RegisterWindow<InviteFriendsList>(app);
    app.Types().Register<GroupInstanceInviteFriendTile>();
}

}  // namespace corvel
