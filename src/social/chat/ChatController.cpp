/*
 * Keeps the player's chat session alive beside the game's own session. Connect subscribes and
 * opens the connection, OnConnected logs in with the game's user ID and token, and OnLogin stores
 * the account and joins the rooms. OnDisconnect undoes this and schedules another Connect, while a
 * refused log-in first finds out whether the game's session still holds. Two renewable tokens
 * decide which handlers are live: listening for the chat connection, awaitingGameSession for waits
 * on the game server. Later callbacks hold the controller weakly and do nothing once it is gone.
 */
#include "social/chat/ChatController.h"

#include "client/ClientViews.h"
#include "client/platform/SaveState.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerErrorCode.h"
#include "client/time/TimeSyncTimer.h"
#include "data/character/Character.h"
#include "data/time/DelayedActionTimer.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/ResourceStore.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/json/JsonValue.h"
#include "foundation/util/TimeUtil.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/chat/ChatServerResponseHandler.h"
#include "social/chat/ChatViews.h"

namespace corvel {

namespace {

// Owned by the application's services. The controller must be held by a shared_ptr, because
// weak_from_this gives the delayed callbacks an empty pointer otherwise and they would silently do
// nothing.
struct ChatControllerSlot {
    std::shared_ptr<ChatController> controller;
};

/// The record that a server event carries as JSON text under "data"; none when it cannot be read.
template <class T>
std::optional<T> ReadData(const boost::json::object& argument, std::string_view event) {
    // The payload may be JSON text or a JSON value placed there directly. With "data" as the
    // string {"charID":"a"} or as the object itself, the reader receives the same record; the
    // object is written out as text first.
    const auto* data = argument.if_contains("data");
    if (!data) return std::nullopt;
    try {
        const auto text = data->is_string() ? std::string(data->get_string()) : JsonValue::Write(*data);
        return JsonUtilFacade::ReadFromJson<T>(text);
    } catch (const JsonError& error) {
        engine::Log::Warning("Unreadable chat event {}: {}", event, error.what());
        return std::nullopt;
    }
}

// Server time, not the device's clock, since the result is compared with the mute's end time that
// the server sends.
std::int64_t NowMilliseconds() {
    return TimeUtil::DateTimeToMilliseconds(ServerTime::Now());
}

void ShowError(const std::string& message) {
    ClientViews::Current().ShowMessageBoxAsError("Error", message, "OK", {});
}

/// A list of the account, used in place while the account lives.
template <class T>
std::shared_ptr<std::vector<T>> ListOf(const std::shared_ptr<ChatUserData>& account, std::vector<T>& list) {
    // This shared_ptr points at the list but shares ownership of the account. Whoever keeps it
    // keeps the whole account alive, even after OnDisconnect resets the controller's own pointer,
    // and edits made through it change the account's own vector.
    return std::shared_ptr<std::vector<T>>(account, &list);
}

}  // namespace

ChatController::ChatController() = default;

// Both stores were built with a reference to this controller, so they are cleaned up while it
// still exists. Either may be null if EnsureStores has not run.
ChatController::~ChatController() {
    if (publicMessages) publicMessages->CleanUp();
    if (privateMessages) privateMessages->CleanUp();
}

ChatController& ChatController::Instance() {
    auto& slot = engine::Application::Current().Service<ChatControllerSlot>();
    if (!slot.controller) {
        // The slot is filled before the stores are made, so a call to Instance during their
        // construction would find this controller and not create a second one.
        slot.controller = std::make_shared<ChatController>();
        slot.controller->EnsureStores();
    }
    return *slot.controller;
}

void ChatController::EnsureStores() {
    if (!publicMessages) publicMessages = std::make_unique<corvel::PublicMessages>(*this);
    if (!privateMessages) privateMessages = std::make_unique<corvel::PrivateMessages>(*this);
}

corvel::UserStatus ChatController::UserStatus() const {
    return account ? account->userStatus : corvel::UserStatus::None;
}

// Can be called again at any time: it cancels a planned reconnection and replaces the earlier
// subscriptions. If the configuration is missing or unusable it logs that and returns, with no
// retry planned.
void ChatController::Connect() {
    auto* server = ChatServer::Instance();
    if (!server) return;
    if (reconnectAction) {
        // Without this, the planned action would fire later and connect a second time.
        if (auto* timer = DelayedActionTimer::Instance()) timer->StopAction(*reconnectAction);
        reconnectAction.reset();
    }
    // A new connection ends whatever waited on the last one's refused log-in.
    awaitingGameSession.Renew();
    EnsureStores();
    SubscribeFriendRequestReplies();
    ServerConfig config;
    try {
        config = Corvel2::Instance().appInfo().chatConfig;
    } catch (const std::runtime_error& error) {
        engine::Log::Error("The chat server is not configured: {}", error.what());
        return;
    }
    if (!config.IsUsable()) {
        engine::Log::Error("The chat server's address is not usable: {}", config.Address());
        return;
    }
    // The handlers are in place before the connection is opened, so none of its events can arrive
    // unheard.
    Unsubscribe();
    Subscribe();
    server->Connect(config.Address() + std::string(CHAT_ENDPOINT));
    status = Status::Connecting;
}

void ChatController::Disconnect() {
    // Done before the status check, because after a refused log-in the status is already
    // NotConnected while a wait for the game's session may still be running.
    awaitingGameSession.Renew();
    if (status == Status::NotConnected) return;
    auto* server = ChatServer::Instance();
    if (!server) return;
    // Our own close raises the disconnect at once; it must not bring a reconnection.
    disconnecting = true;
    server->Disconnect();
    disconnecting = false;
}

// Ties every handler to listening, so that one Renew drops them all. The log-in handler is missing
// here because OnConnected adds it for each connection.
void ChatController::Subscribe() {
    auto* server = ChatServer::Instance();
    listening.Renew();
    server->OnConnected.Add(this, &ChatController::OnConnected, listening);
    server->OnDisconnect.Add(this, &ChatController::OnDisconnect, listening);
    server->OnChatStatusUpdate.Add(this, &ChatController::OnChatStatusUpdate, listening);
    server->OnOnlineStatusUpdate.Add(this, &ChatController::OnOnlineStatusUpdate, listening);
    server->OnSendFriendInvite.Add(this, &ChatController::OnSendFriendInvite, listening);
    server->OnAcceptFriendInvite.Add(this, &ChatController::OnAcceptFriendInvite, listening);
    server->OnRemoveFriend.Add(this, &ChatController::OnRemoveFriend, listening);
}

void ChatController::Unsubscribe() {
    // The connect and log-in handlers go too: a connection that never logged in must not leave one behind.
    listening.Renew();
}

void ChatController::OnConnected(bool) {
    auto* server = ChatServer::Instance();
    if (!server) return;
    // Each connection is heard once, and its log-in answer once.
    server->OnConnected.Remove(this, &ChatController::OnConnected);
    server->OnLogin.Add(this, &ChatController::OnLogin, listening);
    auto* game = Server::Instance();
    if (!game) return;
    // Remembers which game session this log-in used. If it is refused, RetryWithNextGameSession
    // compares this token with the game's current one.
    loginToken = game->AuthToken();
    server->Login(game->UserID(), game->AuthToken());
}

void ChatController::OnLogin(const ChatLoginResult& result) {
    auto* server = ChatServer::Instance();
    if (!server) return;
    server->OnLogin.Remove(this, &ChatController::OnLogin);  // One answer for each log-in.
    if (!result.success || !result.user) {
        status = Status::NotConnected;
        // The retry reports false only when there is no game server to ask, so the error is shown
        // at once only then. Otherwise CheckGameSession may show it later.
        if (!RetryWithNextGameSession(result.error)) ShowError(result.error);
        return;
    }
    status = Status::Connected;
    // Must be set before the three Setup calls, which share ownership of the account and work
    // directly on its lists.
    account = result.user;
    notifications = corvel::ChatNotifications(result.notifications);
    Friends.Setup(ListOf(account, account->friends));
    Invites.Setup(ListOf(account, account->invites));
    IgnoredPlayers.Setup(ListOf(account, account->ignored));
    // Without the agreement the player stays logged in but joins no room. ShowChatWindow joins the
    // public rooms once the agreement is given.
    if (!SaveState::AgreedToChatAgeAndToS()) return;
    server->Request().JoinPublicRooms();
    const auto guildID = Corvel2::Instance().character().GuildID();
    if (!guildID.empty()) server->Request().JoinGuildRoom(guildID);
}

void ChatController::OnDisconnect() {
    Unsubscribe();
    status = Status::NotConnected;
    account.reset();
    // Replies to requests sent on the lost connection are no longer expected. Leftover entries
    // would be matched with the first replies of the next connection.
    answeredRequests.clear();
    if (publicMessages) publicMessages->ClearMessages();
    if (privateMessages) privateMessages->ClearMessages();
    if (disconnecting || engine::Application::Current().IsQuitting()) return;
    ScheduleReconnect();
}

// Decides what a refused log-in means and returns true once it has taken charge of it. Say the
// log-in used token "A": if the game still holds "A", the session is checked with the game server;
// if it now holds "B", Connect runs again at once; if the token is empty or the connection-lost
// box is up, the chat waits for the game to reconnect.
bool ChatController::RetryWithNextGameSession(const std::string& error) {
    auto* game = Server::Instance();
    if (!game) return false;
    const bool sessionLost = game->ConnectionLostBoxUp() || game->AuthToken().empty();
    if (!sessionLost && game->AuthToken() == loginToken) {
        CheckGameSession(error);
        return true;
    }
    // The game's own box already tells of the lost connection; a second one would only say the same.
    engine::Log::Warning("The chat refused a log-in with the game's earlier session: {}", error);
    if (sessionLost) {
        AwaitNextGameSession();
    } else {
        Connect();
    }
    return true;
}

// Sends the game server a request to learn whether it still accepts the session. An answer means
// the session holds, so the chat's refusal is shown; a lost connection or failed log-in leads to
// waiting, and a successful log-in to a new Connect. All handlers hang on awaitingGameSession, so
// the first outcome renews it and drops the rest.
void ChatController::CheckGameSession(const std::string& error) {
    auto* game = Server::Instance();
    awaitingGameSession.Renew();
    const std::weak_ptr<ChatController> weak = weak_from_this();
    // Any answer at all, a refused command's too, says that the game server took the session.
    const auto held = [weak, error] {
        const auto controller = weak.lock();
        if (!controller) return;
        controller->awaitingGameSession.Renew();
        ShowError(error);
    };
    const auto lost = [weak] {
        const auto controller = weak.lock();
        if (!controller) return;
        engine::Log::Warning("The chat's log-in was refused as the game's session ended");
        controller->AwaitNextGameSession();
    };
    game->OnConnectionLostEvent.Add(awaitingGameSession, [lost](const ServerErrorCode&) { lost(); });
    // A log-in of the game's meanwhile drops what was queued unanswered; a new session is the chat's too.
    game->OnLoginEvent.Add(awaitingGameSession, [weak, lost](bool success, const std::string&) {
        const auto controller = weak.lock();
        if (!controller) return;
        if (!success) {
            lost();
            return;
        }
        controller->awaitingGameSession.Renew();
        controller->Connect();
    });
    // Only the arrival of an answer matters, not the time in it. The handlers are added before the
    // request is sent.
    auto check = std::make_shared<CurrentServerTimeRequest>();
    check->OnAnyResponse.Add(awaitingGameSession, held);
    check->OnAnswerNotHandled.Add(awaitingGameSession, held);
    game->SendRequest(std::move(check));
}

void ChatController::AwaitNextGameSession() {
    auto* game = Server::Instance();
    // Ends any earlier wait first, even when there is no game server to wait for.
    awaitingGameSession.Renew();
    if (!game) return;
    const std::weak_ptr<ChatController> weak = weak_from_this();
    game->OnReconnected.Add(awaitingGameSession, [weak] {
        const auto controller = weak.lock();
        if (!controller) return;
        controller->awaitingGameSession.Renew();
        controller->Connect();
    });
}

void ChatController::ScheduleReconnect() {
    auto* timer = DelayedActionTimer::Instance();
    if (!timer) return;
    // The random extra of one to two seconds keeps clients that were dropped together from all
    // returning at the same moment.
    const float delay = RECONNECT_TIME + engine::Application::Current().Rng().Range(1.0f, 2.0f);
    const std::weak_ptr<ChatController> weak = weak_from_this();
    reconnectAction = timer->StartAction(
        [weak] {
            if (const auto controller = weak.lock()) {
                // Forgotten before Connect, which would otherwise try to stop the very action that
                // is running.
                controller->reconnectAction.reset();
                controller->Connect();
            }
        },
        delay);
}

// muteTime is an absolute server time in milliseconds. With muteTime 90,500 and the clock at
// 30,000, 60,500 ms remain, which gives 60 whole seconds. Less than a second left, a mute already
// over or no account gives 0.
std::int64_t ChatController::RemainingMuteSeconds() const {
    if (!account) return 0;
    const auto remaining = (account->muteTime - NowMilliseconds()) / 1000;
    return remaining > 0 ? remaining : 0;
}

void ChatController::OnChatStatusUpdate(const boost::json::object& argument) {
    const auto update = ReadData<ChatStatusUpdate>(argument, "chat_status");
    if (!update || !account) return;
    account->chatStatus = update->chatStatus;
    account->muteTime = update->muteTime;
    const auto seconds = RemainingMuteSeconds();
    if (seconds <= 0) return;
    // The formatter gets a 32-bit count, so a longer mute is capped at INT32_MAX seconds, about 68
    // years, and cannot wrap to a negative number.
    const auto clamped = static_cast<std::int32_t>(std::min<std::int64_t>(seconds, INT32_MAX));
    ShowError("You have been muted for: " +
              TimeUtil::HighestTimeInterval(clamped, false, TimeUtil::DetailLevel::Seconds) +
              "\nreason: " + update->muteReason);
}

void ChatController::OnOnlineStatusUpdate(const boost::json::object& argument) {
    if (!account) return;
    const auto* data = argument.if_contains("data");
    if (!data) return;
    try {
        const auto parsed = data->is_string() ? JsonValue::Parse(data->get_string()) : *data;
        if (!parsed.is_object()) return;
        const auto* charID = parsed.get_object().if_contains("charID");
        const auto* online = parsed.get_object().if_contains("online");
        // The two fields are read by hand, and a missing or wrongly typed one drops the event
        // without a log entry. A charID that is not among the friends is ignored too.
        if (!charID || !charID->is_string() || !online || !online->is_bool()) return;
        if (auto* friendData = Friends.GetChatData(std::string(charID->get_string())))
            friendData->SetOnline(online->get_bool());
    } catch (const JsonError& error) {
        engine::Log::Warning("Unreadable chat event online_status: {}", error.what());
    }
}

void ChatController::OnSendFriendInvite(const boost::json::object& argument) {
    const auto requester = ReadData<ChatFriendData>(argument, "send_friend_invite");
    if (!requester || requester->charID.empty()) return;
    // Stored before the battle check, so a request that arrives in battle raises no box but is
    // still kept among the invites.
    Invites.AddChatData(*requester);
    if (ChatViews::Current().IsInBattle()) return;
    const std::weak_ptr<ChatController> weak = weak_from_this();
    // Holds its own copy of the requester, because the box is answered after this event's data is
    // gone.
    const auto answer = [weak, requester = *requester](bool accept) {
        if (const auto controller = weak.lock()) controller->AnswerFriendRequest(requester, accept);
    };
    // Closing the box declines, so that the request is always answered.
    ClientViews::Current().ShowChoiceBoxInScene(
        "Friend Request Invite", requester->name + " wants to be your friend", "Accept", "Decline",
        [answer] { answer(true); }, [answer] { answer(false); }, ClientViews::Closing::Cancels);
}

void ChatController::SubscribeFriendRequestReplies() {
    auto* server = ChatServer::Instance();
    // The flag lets the handlers be added just once, since they are not tied to listening and
    // outlast a reconnection. A second set would take two entries from answeredRequests for each
    // reply. Without a server the flag stays unset, so a later call tries again.
    if (repliesSubscribed || !server) return;
    repliesSubscribed = true;
    auto& response = server->Response();
    response.OnAcceptFriendInvite.Add(this, &ChatController::FriendRequestAccepted);
    response.OnDeclineFriendInvite.Add(this, &ChatController::FriendRequestDeclined);
    response.OnAcceptFriendInviteError.Add(this, &ChatController::FriendRequestFailed);
    response.OnDeclineFriendInviteError.Add(this, &ChatController::FriendRequestFailed);
}

void ChatController::AnswerFriendRequest(const ChatFriendData& requester, bool accept) {
    auto* server = ChatServer::Instance();
    if (!server) return;
    SubscribeFriendRequestReplies();
    // The replies do not say whom they concern, so they are matched by order, which relies on the
    // server answering in the order of the requests. After accepting A and declining B the queue
    // holds A, B; the first reply settles A and the next one B.
    answeredRequests.emplace_back(requester.charID, accept);
    if (accept) {
        server->Request().AcceptFriendInvite(requester.charID);
    } else {
        server->Request().DeclineFriendInvite(requester.charID);
    }
}

void ChatController::FriendRequestAccepted() {
    if (answeredRequests.empty()) return;
    // Copied out of the queue, as pop_front destroys the entry.
    const auto [charID, accepted] = answeredRequests.front();
    answeredRequests.pop_front();
    ClientViews::Current().ShowMessageBoxInScene("Accepted", "Friend request accepted!", "OK");
    std::optional<ChatFriendData> requester;
    // The invite is copied before RemoveChatData takes it from the list, after which the pointer
    // could no longer be used.
    if (const auto* invite = Invites.DataCollection().empty() ? nullptr : Invites.GetChatData(charID))
        requester = *invite;
    Invites.RemoveChatData(charID);
    if (requester) {
        // Drops listeners that came along from the invite, so the new friend entry starts without
        // them.
        requester->OnChanged.Clear();
        Friends.AddChatData(*requester);
    }
}

void ChatController::FriendRequestDeclined() {
    if (answeredRequests.empty()) return;
    const auto charID = answeredRequests.front().first;
    answeredRequests.pop_front();
    ClientViews::Current().ShowMessageBoxInScene("Declined", "Friend request has been declined.", "OK");
    Invites.RemoveChatData(charID);
}

void ChatController::FriendRequestFailed(const std::string& error) {
    // The failed answer is settled too, so that a later success is not taken for it.
    if (!answeredRequests.empty()) answeredRequests.pop_front();
    ShowError(error);
}

void ChatController::OnAcceptFriendInvite(const boost::json::object& argument) {
    if (const auto newFriend = ReadData<ChatFriendData>(argument, "accept_friend_invite"))
        Friends.AddChatData(*newFriend);
}

void ChatController::OnRemoveFriend(const boost::json::object& argument) {
    if (const auto formerFriend = ReadData<ChatFriendData>(argument, "remove_friend"))
        Friends.RemoveChatData(formerFriend->charID);
}

// Being offline gives a plain false with no box; only a running mute is explained to the player.
// Once the mute time has passed, sending is allowed even if chatStatus still says muted, so no
// further update from the server is needed.
bool ChatController::CanSendMessage() {
    if (status != Status::Connected || !account) return false;
    if (!ChatStatusExtensions::IsMuted(account->chatStatus)) return true;
    const auto seconds = RemainingMuteSeconds();
    if (seconds <= 0) return true;
    const auto clamped = static_cast<std::int32_t>(std::min<std::int64_t>(seconds, INT32_MAX));
    ShowError("Muted for " + TimeUtil::FormatTime(clamped, TimeUtil::DetailLevel::Seconds));
    return false;
}

void ChatController::ShowChatWindow() {
    if (SaveState::AgreedToChatAgeAndToS()) {
        Windows::Open(ChatWindows::CHAT);
        return;
    }
    const std::weak_ptr<ChatController> weak = weak_from_this();
    ShowAgreementWindow([weak] {
        const auto controller = weak.lock();
        auto* server = ChatServer::Instance();
        // If the controller or server is gone by now, the agreement is not saved, and the player
        // will be asked again.
        if (!controller || !server) return;
        // The window opens with the first room histories that follow.
        server->Response().OnJoinPublicRooms.AddOnce(
            [](const ChatRoomHistories&) { Windows::Open(ChatWindows::CHAT); });
        // Needed because OnLogin skipped the rooms while the agreement was missing. The one-time
        // handler above is added first, so the reply finds it.
        server->Request().JoinPublicRooms();
        SaveState::SetAgreedToChatAgeAndToS(true);
    });
}

// Chains two windows: the terms of service open from the callback of the age agreement, and
// onAgreed is handed only to the second, so it depends on both.
void ChatController::ShowAgreementWindow(std::function<void()> onAgreed) {
    ChatViews::Current().ShowAgreement(
        "Required Chat Age", RequiredAgeAgreement(), [onAgreed = std::move(onAgreed)] {
            ChatViews::Current().ShowAgreement("Chat Terms of Service", TermsOfService(), onAgreed);
        });
}

std::string ChatController::RequiredAgeAgreement() {
    // A missing resource gives an empty text, so the window is still requested, only without its
    // wording. TermsOfService does the same.
    return engine::Application::Current().Resources().Text(REQUIRED_AGE_AGREEMENT_RESOURCE).value_or("");
}

std::string ChatController::TermsOfService() {
    return engine::Application::Current().Resources().Text(TERMS_OF_SERVICE_RESOURCE).value_or("");
}

}  // namespace corvel
