#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/social/SocialContent.h"
#include "data/world/InstanceRef.h"
#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/scene/Fields.h"

namespace corvel {

CORVEL_ENUM(ChatRooms, std::int32_t, None = 0, World = 1, Province = 2, Guild = 3, GroupInstance = 4,
            Messaging = 5)
/// A player's right to speak.
CORVEL_ENUM(ChatStatus, std::int32_t, None = 0, Normal = 1, Mute = 2, ShadowMute = 3)
/// A player's role in chat.
CORVEL_ENUM(UserStatus, std::int32_t, None = 0, Normal = 1, Mod = 2, Admin = 3)

struct ChatStatusExtensions {
    /// Every status but Normal counts as muted.
    static bool IsMuted(ChatStatus status) { return status != ChatStatus::Normal; }
};

struct UserStatusExtensions {
    static bool HasModAccess(UserStatus status) {
        return status == UserStatus::Mod || status == UserStatus::Admin;
    }
};

/// A record that can be shown in a chat room.
class IPublicChat {
public:
    virtual ~IPublicChat() = default;
    virtual const std::string& CharID() const = 0;
    virtual ChatRooms Room() const = 0;
};

/// A message of a chat room; each kind travels tagged.
class AbstractChatData {
public:
    virtual ~AbstractChatData() = default;
    virtual void Describe(engine::Fields& fields);
    /// Milliseconds since 1970.
    std::int64_t Timestamp() const { return timestamp; }

    std::int64_t timestamp = 0;
};

class AbstractChatMessageData : public AbstractChatData {
public:
    void Describe(engine::Fields& fields) override;

    /// The sender's display name.
    std::string name;
    /// The text as sent.
    std::string message;
};

class ChatPublicMessageData final : public AbstractChatMessageData, public IPublicChat {
public:
    void Describe(engine::Fields& fields) override;
    const std::string& CharID() const override { return charID; }
    ChatRooms Room() const override { return room; }

    std::string charID;
    ChatRooms room = ChatRooms::None;
    UserStatus userStatus = UserStatus::None;
};

class ChatPrivateMessageData final : public AbstractChatMessageData {
public:
    void Describe(engine::Fields& fields) override;

    std::string senderCharID;
    std::string recipientCharID;
};

class ChatGroupInstanceInviteData final : public AbstractChatData, public IPublicChat {
public:
    void Describe(engine::Fields& fields) override;
    const std::string& CharID() const override { return charID; }
    ChatRooms Room() const override { return room; }

    /// The inviting character.
    std::string charID;
    ChatRooms room = ChatRooms::None;
    std::string instanceContentID;
    std::string summonerID;
    std::optional<InstanceRef> instanceRef;
};

class ChatGuildInviteData final : public AbstractChatData, public IPublicChat {
public:
    void Describe(engine::Fields& fields) override;
    const std::string& CharID() const override { return charID; }
    ChatRooms Room() const override { return room; }

    /// The inviting character.
    std::string charID;
    std::string guildID;
    ChatRooms room = ChatRooms::None;
    /// The guild's name.
    std::string name;
    std::int32_t level = 0;
    std::int32_t memberCount = 0;
    std::string recruitmentMessage;
    GuildEntryProcess entryProcess = GuildEntryProcess::None;
};

/// A player in the chat lists: a friend, an invitation or an ignored player.
class ChatData {
public:
    virtual ~ChatData() = default;
    virtual void Describe(engine::Fields& fields);

    std::string charID;
    std::string name;
};

class ChatFriendData final : public ChatData {
public:
    void Describe(engine::Fields& fields) override;
    bool Online() const { return online; }
    /// Stores the value and raises OnChanged, also when it did not change.
    void SetOnline(bool value) {
        online = value;
        OnChanged.Raise();
    }
    engine::Event<> OnChanged;

    bool online = false;
};

class ChatIgnoreData final : public ChatData {
public:
    void Describe(engine::Fields& fields) override;
};

/// A refused message: when the sender's mute ends and why.
class ChatMessageError {
public:
    virtual ~ChatMessageError() = default;
    virtual void Describe(engine::Fields& fields);

    std::int64_t muteTime = 0;
    std::string muteReason;
};

class ChatMuteData final : public ChatMessageError {
public:
    void Describe(engine::Fields& fields) override;

    std::string charID;
    std::string name;
};

class ChatStatusUpdate final : public ChatMessageError {
public:
    void Describe(engine::Fields& fields) override;

    ChatStatus chatStatus = ChatStatus::None;
};

/// The player's own chat account.
class ChatUserData final {
public:
    void Describe(engine::Fields& fields);

    UserStatus userStatus = UserStatus::None;
    ChatStatus chatStatus = ChatStatus::None;
    std::int64_t muteTime = 0;
    std::vector<ChatFriendData> friends;
    /// Friend requests received.
    std::vector<ChatFriendData> invites;
    std::vector<ChatIgnoreData> ignored;
};

}  // namespace corvel

template <>
struct corvel::engine::PolymorphicTags<corvel::AbstractChatData> {
    static std::string Tag(const corvel::AbstractChatData& value);
    static std::shared_ptr<corvel::AbstractChatData> Make(std::string_view tag);
};
