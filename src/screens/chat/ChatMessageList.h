#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/social/ChatRecords.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "screens/chat/ChatListItems.h"

namespace corvel {

namespace engine {
class Image;
class InputField;
class ScrollRect;
class Sprite;
}  // namespace engine

class GroupInstanceInviteListItem;
class GuildInviteListItem;
class IUIAsset;
class StandardCorvelButtonSpawnerBehaviour;

using ChatMessagePool = ChatListItemPool<ChatMessageListItem>;
using GroupInviteTilePool = ChatListItemPool<GroupInstanceInviteListItem>;
using GuildInviteTilePool = ChatListItemPool<GuildInviteListItem>;

/// A scrolling list of chat tiles, made from records through the pools that its owner hands it: messages,
/// group-instance invitations and guild adverts each have a pool of their own, shared by every list of
/// the owner. A list that was given no pool of a kind shows no tile of that kind.
class ChatMessageList : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void Setup(std::shared_ptr<ChatMessagePool> chatMessageObjectPool,
               std::shared_ptr<GroupInviteTilePool> groupInviteObjectPool,
               std::shared_ptr<GuildInviteTilePool> guildInviteObjectPool);
    /// Message tiles only.
    void Setup(std::shared_ptr<ChatMessagePool> chatMessageObjectPool);

    /// Makes the tiles of what the list shows.
    virtual void Show() = 0;
    virtual void AddMessage(const std::shared_ptr<AbstractChatData>& chatMessageData) = 0;
    /// Sends the text where the list speaks; false when it cannot.
    virtual bool SendChatMessage(const std::string& message) = 0;
    /// Takes back this list's tiles and shows the list again.
    virtual void Refresh();

    /// The tile of the record, placed last; none for a record that makes none.
    AbstractChatListItem<>* CreateMessageTile(std::shared_ptr<AbstractChatData> chatMessageData);

    ChatRooms ChatRoom() const { return chatRoom; }
    engine::Node* ScrollList() const { return scrollList.Get(); }

    engine::Event<const std::shared_ptr<ChatGroupInstanceInviteData>&> OnClickToJoinGroupInstanceInvite;
    engine::Event<const std::shared_ptr<ChatGuildInviteData>&> OnClickToViewInviteToGuildInfo;
    engine::Event<const std::shared_ptr<ChatGuildInviteData>&> OnClickToJoinGuild;
    engine::Event<const std::shared_ptr<AbstractChatData>&> OnClickToViewOptions;

protected:
    void LateUpdate() override;

    std::shared_ptr<ChatMessagePool> chatMessageObjectPool;
    std::shared_ptr<GroupInviteTilePool> groupInviteObjectPool;
    std::shared_ptr<GuildInviteTilePool> guildInviteObjectPool;

private:
    template <class Tile, class Record>
    Tile* CreateMessageTileFromPool(ChatListItemPool<Tile>* pool, const std::shared_ptr<Record>& record);

    ChatRooms chatRoom = ChatRooms::None;
    engine::Ref<engine::Node> scrollList;
    /// Kept at its newest line, when the list has one.
    engine::Ref<engine::ScrollRect> scrollRect;
    bool followEnd = false;
};

/// The list of one room: its stored records, then each new one.
class ChatPublicMessages final : public ChatMessageList {
public:
    void Show() override;
    void AddMessage(const std::shared_ptr<AbstractChatData>& chatMessageData) override;
    bool SendChatMessage(const std::string& message) override;
};

/// The text input and Send under a chat list. It cleans what is typed of mark-up, addresses, numbers and
/// other characters, and holds a player who sends too fast for a few seconds.
class ChatMessageSendButton final : public engine::Component {
public:
    /// What survives besides letters and digits.
    static constexpr std::array<char, 6> ALLOWED_SPECIAL_CHAT_MESSAGE_CHARS = {'!', ' ', '.', ',', '?', '\''};
    static constexpr float SPAM_TIME = 5.0f;
    static constexpr int MAX_SPAM_MESSAGES = 3;
    static constexpr std::string_view SPAM_ERROR = "Please don't spam the chat.";
    static constexpr std::string_view CHARACTERS_ERROR =
        "Message can not contain urls, phone numbers, emails or special characters.";
    static constexpr std::string_view GUILD_ERROR = "Must be in a guild.";

    void Describe(engine::Fields& fields) override;

    /// Binds Send to the window that holds the box; Enter sends only while that window is on top.
    void Setup(const std::shared_ptr<IUIAsset>& parent);
    void SetChatMessageList(ChatMessageList* list) { chatMessageList = engine::Ref<ChatMessageList>(list); }
    ChatMessageList* GetChatMessageList() const { return chatMessageList.Get(); }
    void SetCurrentChatRoom(ChatRooms room) { currentChatRoom = room; }
    ChatRooms CurrentChatRoom() const { return currentChatRoom; }
    void SetInteractable(bool value);
    bool Interactable() const;
    /// Readies the input for typing where a keyboard is at hand.
    void SetInputFocus();
    void SendMessage();
    /// Whether another message may go now; counts it.
    bool CheckMessageSpamming();

    engine::InputField& Input() const { return *inputText; }

protected:
    void Update() override;

private:
    engine::Routine LockSendButton();

    engine::Widget<engine::InputField> inputText{this, "Input"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> sendButton{this, "Send"};
    std::weak_ptr<IUIAsset> parent;
    engine::Ref<ChatMessageList> chatMessageList;
    ChatRooms currentChatRoom = ChatRooms::None;
    double chatSpamTime = 0;
    int numChatMessages = 0;
    std::optional<engine::RoutineHandle> runningLock;
};

/// A friend's mark: online or offline, following the friend.
class ChatStatusIcon final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    void Setup(ChatFriendData& chatFriendData);
    void UpdateOnlineStatus();
    bool ShowsOnline() const { return online; }

private:
    engine::Widget<engine::Image> statusFill{this, "."};
    engine::Ref<engine::Sprite> onlineMaterial;
    engine::Ref<engine::Sprite> offlineMaterial;
    std::string charID;
    bool online = false;
    engine::Lifetime following;
};

}  // namespace corvel
