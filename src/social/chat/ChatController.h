#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/object.hpp>

#include "data/social/ChatRecords.h"
#include "engine/core/Lifetime.h"
#include "social/chat/ChatStores.h"

namespace corvel {

struct ChatLoginResult;

/// The chat of this run: the connection's state, the player's chat account with its friends, friend
/// requests and ignored players, the room and conversation stores and the unread notices. It logs in
/// whenever the connection comes up, reconnects 11 to 12 seconds after the server drops it, and keeps the
/// chat behind a one-time age and terms agreement.
class ChatController final : public std::enable_shared_from_this<ChatController> {
public:
    static constexpr std::size_t MAX_MESSAGES = 100;
    static constexpr float RECONNECT_TIME = 10.0f;
    static constexpr std::string_view CHAT_ENDPOINT = "/chat/";
    /// The mute durations a moderator chooses from, in seconds.
    static constexpr std::array<std::int64_t, 10> ChatMuteSeconds = {
        300, 600, 1800, 3600, 21600, 86400, 604800, 2592000, 31536000, 315360000};
    static constexpr std::array<std::string_view, 7> ChatMuteReaons = {
        "Spamming", "Cursing", "Harassment", "Impersonating", "Under 13", "Cheating / Hacking", "Reasons"};
    static constexpr std::string_view REQUIRED_AGE_AGREEMENT_RESOURCE = "Data/ChatRequiredAgeAgreement";
    static constexpr std::string_view TERMS_OF_SERVICE_RESOURCE = "Data/ChatTermsOfService";

    enum class Status { NotConnected = 0, Connecting = 1, Connected = 2 };

    ChatController();
    ~ChatController();
    ChatController(const ChatController&) = delete;
    ChatController& operator=(const ChatController&) = delete;

    /// The application's controller, made on first use.
    static ChatController& Instance();

    /// Opens a new connection to the configured chat server and logs in once it is up.
    void Connect();
    /// Closes the connection; no reconnection follows.
    void Disconnect();
    bool IsConnected() const { return status == Status::Connected; }
    Status CurrentStatus() const { return status; }
    /// The account's role, None without an account.
    corvel::UserStatus UserStatus() const;
    const std::shared_ptr<ChatUserData>& Account() const { return account; }
    /// Whether the player may post now; a muted player is told for how long.
    bool CanSendMessage();
    /// Opens the chat window, after the agreement the first time.
    void ShowChatWindow();
    /// The two agreements in turn; onAgreed runs once the second is accepted.
    void ShowAgreementWindow(std::function<void()> onAgreed);
    static std::string RequiredAgeAgreement();
    static std::string TermsOfService();

    corvel::ChatNotifications& ChatNotifications() { return notifications; }
    corvel::PublicMessages& PublicMessages() { return *publicMessages; }
    corvel::PrivateMessages& PrivateMessages() { return *privateMessages; }

    ChatDataCollection<ChatFriendData> Friends;
    /// Friend requests received.
    ChatDataCollection<ChatFriendData> Invites;
    ChatDataCollection<ChatIgnoreData> IgnoredPlayers;

private:
    void Subscribe();
    void Unsubscribe();
    void EnsureStores();
    void OnConnected(bool connected);
    void OnLogin(const ChatLoginResult& result);
    void OnDisconnect();
    void OnChatStatusUpdate(const boost::json::object& argument);
    void OnOnlineStatusUpdate(const boost::json::object& argument);
    void OnSendFriendInvite(const boost::json::object& argument);
    void OnAcceptFriendInvite(const boost::json::object& argument);
    void OnRemoveFriend(const boost::json::object& argument);
    void AnswerFriendRequest(const ChatFriendData& requester, bool accept);
    void FriendRequestAccepted();
    void FriendRequestDeclined();
    void FriendRequestFailed(const std::string& error);
    void SubscribeFriendRequestReplies();
    void ScheduleReconnect();
    /// A refused log-in that the game's own session may explain: while the game's session is gone it is
    /// logged and tried again with the next one; a session that the game has had since is tried at once;
    /// otherwise the game server is asked whether the session still holds (see CheckGameSession). False
    /// when the refusal is the chat's own to tell.
    bool RetryWithNextGameSession(const std::string& error);
    /// The chat server may hear of a later log-in on the account, as a second copy of the game makes,
    /// before the game does. The game's next request says whether its session still holds: when it has
    /// gone the game's own box tells of it, and the chat logs in again with the next session; when it
    /// holds the refusal is the chat's own, and its box shows.
    void CheckGameSession(const std::string& error);
    /// Logs in again once the game has logged in anew after a lost connection.
    void AwaitNextGameSession();
    /// Seconds until the account's mute ends, 0 when it has.
    std::int64_t RemainingMuteSeconds() const;

    Status status = Status::NotConnected;
    std::shared_ptr<ChatUserData> account;
    corvel::ChatNotifications notifications;
    std::unique_ptr<corvel::PublicMessages> publicMessages;
    std::unique_ptr<corvel::PrivateMessages> privateMessages;
    /// The friend requests answered from their boxes, oldest first; each reply settles the first.
    std::deque<std::pair<std::string, bool>> answeredRequests;
    bool repliesSubscribed = false;
    bool disconnecting = false;
    std::optional<int> reconnectAction;
    /// The game's session token that the last chat log-in carried.
    std::string loginToken;
    /// Waits for the game to log in anew, or for its word on whether its session holds.
    engine::Lifetime awaitingGameSession;
    /// What the controller hears of the chat server between a Subscribe and the next Unsubscribe.
    engine::Lifetime listening;
};

}  // namespace corvel
