#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/social/ChatRecords.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "screens/chat/ChatMessageList.h"
#include "social/chat/ChatStores.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/templates/Spawners.h"
#include "ui/widgets/Tabs.h"

namespace corvel {

namespace engine {
class Application;
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine

class StandardCorvelButtonSpawnerBehaviour;

/// The colours of the names in chat.
struct ChatUserColors {
    static constexpr std::string_view SELF = "#4AE23D";
    static constexpr std::string_view OTHER_PLAYERS = "#4D92F7";
    static constexpr std::string_view MODS = "#D439B8";
    static constexpr std::string_view ADMIN = "#F76F00";
};

/// The chat: a tab for each room and one for private messages, behind the one-time agreement.
class ChatWindowAsset final : public WindowUIAsset<ChatWindowAsset> {
public:
    static constexpr const char* SCENE = "ChatWindow";
    static std::shared_ptr<ChatWindowAsset> CreateAndShowInScene() { return Show(); }
};

/// One friend in the private pane: the name, the online mark and a mark while messages wait unread.
class ChatFriendItem final : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr engine::Color NORMAL{1, 1, 1, 1};
    static constexpr engine::Color CURRENT{0, 147.0f / 255, 175.0f / 255, 1};

    void Describe(engine::Fields& fields) override;
    void Setup(ChatFriendData& chatFriendData);
    void HasMissedMessage(bool missedMessage);
    void IsActive(bool active);
    void OnPointerClick(engine::PointerEventData& event) override;

    const std::string& CharID() const { return charID; }
    const std::string& Name() const { return name; }
    bool Alerted() const;

    engine::Event<ChatFriendItem&> OnClick;

protected:
    void LateUpdate() override;
    void OnDestroy() override { OnClick.Clear(); }

private:
    engine::Widget<ChatStatusIcon> chatStatusIcon{this, "Status"};
    engine::Widget<engine::Text> playerName{this, "Name"};
    engine::Widget<engine::Node> alert{this, "Alert"};
    std::string charID;
    std::string name;
};

/// The private pane's first row while friend requests wait: how many, and the way to their list.
class ChatFriendInviteButtonListItem final : public engine::Component, public engine::IPointerClickHandler {
public:
    void Describe(engine::Fields& fields) override;
    /// Shows the number of requests now; the action runs each time the list opened from here closes.
    void Setup(std::function<void()> onInviteListWindowClose);
    /// Opens the request list.
    void OnPointerClick(engine::PointerEventData& event) override;

    static std::string CountText(std::size_t count);

private:
    engine::Widget<engine::Text> inviteCount{this, "Label"};
    std::function<void()> onInviteListWindowClose = [] {};
};

/// The private pane: the friends, and the conversation with the one chosen.
class ChatPrivateMessages final : public ChatMessageList {
public:
    void Describe(engine::Fields& fields) override;
    void Show() override;
    void AddMessage(const std::shared_ptr<AbstractChatData>& chatMessageData) override;
    bool SendChatMessage(const std::string& message) override;
    void Refresh() override;
    void ClearCurrentFriend();

    /// The friend whose conversation is open, or none.
    ChatFriendItem* CurrentFriend() const { return currentFriend.Get(); }
    const std::vector<engine::Ref<ChatFriendItem>>& Friends() const { return friends; }
    /// The row of the friend requests, while there are any.
    ChatFriendInviteButtonListItem* FriendRequestsRow() const { return inviteRow.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildRows();
    void LoadConversation();
    void SelectFriend(ChatFriendItem& row);
    void ShowConversation(const std::string& charID, const ChatPrivateMessageHistory& messages);
    void ConversationAbandoned();
    void EndLoading();

    engine::Ref<ChatFriendItem> friendTemplate;
    engine::Ref<ChatFriendInviteButtonListItem> friendInviteTemplate;
    engine::Ref<engine::Node> friendsScrollList;
    engine::Ref<ChatFriendInviteButtonListItem> inviteRow;
    bool created = false;
    engine::Ref<ChatFriendItem> currentFriend;
    /// The friend of the last selection, kept across a rebuild of the rows.
    std::string currentFriendID;
    std::vector<engine::Ref<ChatFriendItem>> friends;
    /// The conversation asked for, while the loading screen waits for it.
    std::optional<std::string> loading;
    /// Holds the loading screen until the history comes, or will not.
    std::shared_ptr<const void> conversationHold;
    engine::Lifetime loadingLife;
};

/// The root of "ChatWindow".
class ChatWindow final : public UIAssetRoot<ChatWindowAsset> {
public:
    /// A tab of the window: its room and its list.
    struct ChatChannelTab final : TabGroup::Tab {
        ChatRooms room = ChatRooms::None;
        engine::Ref<ChatMessageList> chatMessageList;
        void Describe(engine::Fields& fields) override;
    };

    static constexpr std::string_view RECONNECTING = "Reconnecting to chat server";

    void Describe(engine::Fields& fields) override;

    void SetTab(ChatRooms chatRoom);
    void SetStatus(const std::string& message);
    void DisableChat();
    ChatChannelTab* GetTabByChatRoom(ChatRooms room) const;
    ChatRooms CurrentRoom() const { return currentRoom; }

protected:
    void OnSetup() override;

private:
    void CreateMessagePools();
    void EnableControls(bool enabled);
    void RefreshPrivatePane();
    void OnPublicMessage(const std::shared_ptr<AbstractChatData>& record);
    void OnPrivateMessage(const std::shared_ptr<ChatPrivateMessageData>& record);
    void OnMessageError(const ChatMessageError& error);
    void OnConnected(bool connected);
    void HandlePublicMessagesReceived();
    void ViewOptions(const std::shared_ptr<AbstractChatData>& record);
    void JoinGroupInstance(const std::shared_ptr<ChatGroupInstanceInviteData>& invite);
    void ShowGuildInfo(const std::shared_ptr<ChatGuildInviteData>& advert);
    void JoinGuild(const std::shared_ptr<ChatGuildInviteData>& advert);
    void SyncGuildDataIfStale();
    void EnableGuildTab();

    std::vector<std::shared_ptr<ChatChannelTab>> tabs;
    std::unique_ptr<TabGroup> channelTabGroup;
    engine::Widget<ChatMessageSendButton> sendButton{this, "Frame/SendBox"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> settingsButton{this, "Frame/Settings"};
    engine::Widget<engine::Text> statusText{this, "Frame/Status"};
    engine::Ref<ChatMessageListItem> messageTemplate;
    engine::Ref<GroupInstanceInviteListItem> groupInviteTemplate;
    engine::Ref<GuildInviteListItem> guildInviteTemplate;
    engine::Ref<engine::Node> poolParent;
    std::shared_ptr<ChatMessagePool> chatMessageObjectPool;
    std::shared_ptr<GroupInviteTilePool> groupInviteObjectPool;
    std::shared_ptr<GuildInviteTilePool> guildInviteObjectPool;
    ChatRooms currentRoom = ChatRooms::None;
    bool syncGuildDataPending = false;
    engine::Lifetime awaitingHistories;
};

/// The chat's ticker on other screens: the last line of the player's room, fading after ten seconds, and
/// the way into the chat.
class ChatBar final : public engine::Component {
public:
    static constexpr float MESSAGE_DURATION = 10.0f;

    void Describe(engine::Fields& fields) override;
    void Reset();
    const engine::Text& LastChatMessage() const { return *lastChatMessage; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void OnMessage(const std::shared_ptr<AbstractChatData>& record);
    engine::Routine Fade();

    engine::Widget<engine::Button> chatButton{this, "Button"};
    /// The last line, shown while it is fresh and no window lies over the screen.
    engine::Widget<engine::Node> line{this, "Line"};
    engine::Widget<engine::Image> linePlate{this, "Line"};
    engine::Widget<engine::Text> lastChatMessage{this, "Line/Text"};
    bool showing = false;
    std::optional<engine::RoutineHandle> fading;
};

/// Where a screen wants the chat bar.
class ChatBarSpawner final : public SpawnerBehaviour<ChatBar> {};

/// Shows its visuals while private messages wait unread.
class PrivateMessageIndicator final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Widget<engine::Node> rootOfVisuals{this, "Mark"};
};

/// Registers the chat window with its opener, and the chat bar.
void RegisterChatWindowTypes(engine::Application& app);

}  // namespace corvel
