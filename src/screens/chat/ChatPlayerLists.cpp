/*
 * Fills three windows that list other players: received friend requests, ignored players and muted
 * players. Each window draws its rows on setup and answers a row's button with one request to the
 * chat server. That exchange has a fixed order: ChatReply::CanSend, then ChatReply::Await, then
 * the request itself, so the reply handlers are in place before anything is sent. Success handlers
 * change the chat account first and reach the window only through a checked reference, because it
 * may have closed by then.
 */
#include "screens/chat/ChatPlayerLists.h"

#include <algorithm>
#include <limits>

#include "data/time/ServerTime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/TimeUtil.h"
#include "screens/chat/ChatReply.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

bool IsModerator() {
    return UserStatusExtensions::HasModAccess(ChatController::Instance().UserStatus());
}

}  // namespace

// Both actions look up their callback at the moment of the click and pass the line's own copy of
// the request. A line that has no callback yet ignores the click.
void ChatFriendInviteLineItem::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Action("Accept", [this] {
        if (OnAccept) OnAccept(friendData);
    });
    fields.Action("Decline", [this] {
        if (OnDecline) OnDecline(friendData);
    });
}

// The copy in friendData is what the buttons hand back later. The name is escaped so that markup
// typed into it shows as plain characters.
void ChatFriendInviteLineItem::Setup(const ChatFriendData& data, bool answerable) {
    friendData.charID = data.charID;
    friendData.name = data.name;
    friendData.online = data.online;
    playersName->SetText(engine::RichText::Escape(data.name));
    acceptButton->SetInteractable(answerable);
    declineButton->SetInteractable(answerable);
}

void ChatFriendInviteListWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

// Copies the account's requests into lines, so the window works on a snapshot: a request that
// arrives while it is open gets no line until the next setup.
void ChatFriendInviteListWindow::OnSetup() {
    lines.clear();
    for (const auto& request : ChatController::Instance().Invites.DataCollection()) {
        ChatFriendData line;
        line.charID = request.charID;
        line.name = request.name;
        line.online = request.online;
        lines.push_back(std::move(line));
    }
    answered.clear();
    ShowLines();
}

void ChatFriendInviteListWindow::ShowLines() {
    friendsScrollList->Show<ChatFriendInviteLineItem>(
        lines, [this](ChatFriendInviteLineItem& line, const ChatFriendData& request) {
            // A line can be answered while its id is not in answered. With lines A and B and
            // answered holding A, A's buttons are disabled and B's still work.
            line.Setup(request, std::ranges::find(answered, request.charID) == answered.end());
            line.OnAccept = [this](const ChatFriendData& chosen) { Accept(chosen); };
            line.OnDecline = [this](const ChatFriendData& chosen) { Decline(chosen); };
        });
}

void ChatFriendInviteListWindow::Accept(const ChatFriendData& request) {
    if (!ChatReply::CanSend()) return;
    auto* server = ChatServer::Instance();
    // The request refers to the friendData of a line, and ShowLines below sets the lines up again,
    // so the id is copied first.
    const auto charID = request.charID;
    ChatReply::Await(
        *this, server->Response().OnAcceptFriendInvite, server->Response().OnAcceptFriendInviteError,
        [self = engine::Ref<ChatFriendInviteListWindow>(this), request] {
            MessageBoxUIAsset::ShowInScene("Accepted", "Friend Request Accepted!", "OK", std::nullopt);
            auto& chat = ChatController::Instance();
            // The account is updated before the window is checked: the server has accepted the
            // friend even if the window is gone.
            chat.Invites.RemoveChatData(request.charID);
            chat.Friends.AddChatData(request);
            if (!self) return;
            self->RemoveLine(request.charID);
            // Emptiness is read from the account and not from lines, so a request that came in
            // meanwhile keeps the window open.
            if (chat.Invites.DataCollection().empty()) self->CloseWindow();
        });
    // Marked when the request is sent, not when the reply comes, so a second click cannot send
    // another answer while the first is on its way.
    answered.push_back(charID);
    ShowLines();
    server->Request().AcceptFriendInvite(charID);
}

// Sends nothing until the player confirms with Yes. The id is captured by value because the click
// on the box comes after this call has returned and the reference may no longer hold.
void ChatFriendInviteListWindow::Decline(const ChatFriendData& request) {
    auto box = MessageBoxUIAsset::ShowInScene("Friend Request Decline", "Are you sure? Can not be undone.",
                                              "Yes", "No");
    box->OnOkayEvent.Add(this, [this, charID = request.charID] {
        if (!ChatReply::CanSend()) return;
        auto* server = ChatServer::Instance();
        ChatReply::Await(*this, server->Response().OnDeclineFriendInvite,
                         server->Response().OnDeclineFriendInviteError,
                         [self = engine::Ref<ChatFriendInviteListWindow>(this), charID] {
                             MessageBoxUIAsset::ShowInScene("Declined", "Friend request has been declined.",
                                                            "OK", std::nullopt);
                             ChatController::Instance().Invites.RemoveChatData(charID);
                             if (self) self->RemoveLine(charID);
                         });
        answered.push_back(charID);
        ShowLines();
        server->Request().DeclineFriendInvite(charID);
    });
}

// Drops the lines with this id and redraws the rest. The id stays in answered.
void ChatFriendInviteListWindow::RemoveLine(const std::string& charID) {
    std::erase_if(lines, [&charID](const ChatFriendData& line) { return line.charID == charID; });
    ShowLines();
}

void ChatIgnoreWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Unignore", ignoreContent.OnRow(&ChatIgnoreWindow::Unignore));
    fields.Action("MuteList", [] { ChatMuteListWindowUIAsset::CreateAndShowInScene(); });
}

void ChatIgnoreWindow::OnSetup() {
    adminSection->SetActive(IsModerator());
    ShowIgnored();
}

void ChatIgnoreWindow::ShowIgnored() {
    ignoreContent.Show(ChatController::Instance().IgnoredPlayers.DataCollection());
}

// The reply names the player who was unignored, and that id is the one removed, not the id of the
// clicked row. The rows are then redrawn from the account.
void ChatIgnoreWindow::Unignore(const ChatIgnoreData& ignored) {
    if (!ChatReply::CanSend()) return;
    auto* server = ChatServer::Instance();
    ChatReply::Await(*this, server->Response().OnUnignorePlayer, server->Response().OnUnignorePlayerError,
                     [self = engine::Ref<ChatIgnoreWindow>(this)](const std::string& charID) {
                         ChatController::Instance().IgnoredPlayers.RemoveChatData(charID);
                         if (self) self->ShowIgnored();
                     });
    server->Request().UnignorePlayer(ignored.charID);
    // Stays up until the wait settles by success, refusal or lost connection, each of which hides
    // it.
    LoadingScreen::Show();
}

void MutedPlayerRow::Describe(engine::Fields& fields) {
    fields("charID", charID);
    fields("name", name);
    fields("reason", reason);
    fields("timeLeft", timeLeft);
}

// Turns the end of the mute, in milliseconds, into whole seconds left: an end 95,500 ms ahead
// gives 95, one 3,000 ms past gives -3 and is raised to 0. The upper bound keeps the cast to 32
// bits from overflowing.
MutedPlayerRow MutedPlayerRow::Of(const ChatMuteData& mute) {
    const auto now = TimeUtil::DateTimeToMilliseconds(ServerTime::Now());
    // A mute that has just ended reads as none left, not as a time gone by.
    const auto seconds =
        std::clamp<std::int64_t>((mute.muteTime - now) / 1000, 0, std::numeric_limits<std::int32_t>::max());
    return {mute.charID, mute.name, mute.muteReason,
            TimeUtil::HighestTimeInterval(static_cast<std::int32_t>(seconds), false,
                                          TimeUtil::DetailLevel::Seconds)};
}

void ChatMuteListWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Unmute", muteContent.OnRow(&ChatMuteListWindow::Unmute));
}

// Shows an empty list first, so there are no rows while the reply is awaited, nor when the chat is
// not connected.
void ChatMuteListWindow::OnSetup() {
    muteContent.Show({});
    if (!ChatReply::CanSend()) return;
    auto* server = ChatServer::Instance();
    muteContent->SetWaiting(true);
    // The success handler runs even after the window has closed, so it holds a reference it can
    // check. The failure action may use this directly, since ChatReply runs it only while the
    // window exists.
    ChatReply::Await(
        *this, server->Response().OnMutePlayerList, server->Response().OnMutePlayerListError,
        [self = engine::Ref<ChatMuteListWindow>(this)](const std::vector<ChatMuteData>& mutes) {
            if (!self) return;
            std::vector<MutedPlayerRow> rows;
            for (const auto& mute : mutes) rows.push_back(MutedPlayerRow::Of(mute));
            self->muteContent->SetWaiting(false);
            self->muteContent.Show(std::move(rows));
        },
        [this] { muteContent->SetWaiting(false); });
    server->Request().MutePlayerList();
    LoadingScreen::Show();
}

void ChatMuteListWindow::Unmute(const MutedPlayerRow& row) {
    if (!ChatReply::CanSend()) return;
    auto* server = ChatServer::Instance();
    ChatReply::Await(
        *this, server->Response().OnUnmutePlayer, server->Response().OnUnmutePlayerError,
        [self = engine::Ref<ChatMuteListWindow>(this), charID = row.charID] {
            if (self) {
                // Edits a copy of the rows now shown and shows it whole. The id comes from the
                // clicked row, as this reply carries none.
                auto rows = self->muteContent.Models();
                std::erase_if(rows, [&charID](const MutedPlayerRow& each) { return each.charID == charID; });
                self->muteContent.Show(std::move(rows));
            }
            MessageBoxUIAsset::ShowAsError("Success", "Player has been unmuted.", "OK");
        });
    server->Request().UnmutePlayer(row.charID);
    LoadingScreen::Show();
}

}  // namespace corvel
