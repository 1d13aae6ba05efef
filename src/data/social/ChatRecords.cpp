/*
 * Gives each chat record the key names under which its members are handed to engine::Fields, and
 * maps the message kinds to and from text tags. A derived record calls its base's Describe first,
 * so a public message lists timestamp, then name and message, then its own three fields. Tag turns
 * an object into its class name, and Make turns such a name into a new object of that class, so
 * both must know the same names.
 */
#include "data/social/ChatRecords.h"

namespace corvel {

void AbstractChatData::Describe(engine::Fields& fields) {
    fields("timestamp", timestamp);
}

void AbstractChatMessageData::Describe(engine::Fields& fields) {
    AbstractChatData::Describe(fields);
    fields("name", name);
    fields("message", message);
}

void ChatPublicMessageData::Describe(engine::Fields& fields) {
    AbstractChatMessageData::Describe(fields);
    fields("charID", charID);
    fields("room", room);
    fields("userStatus", userStatus);
}

void ChatPrivateMessageData::Describe(engine::Fields& fields) {
    AbstractChatMessageData::Describe(fields);
    fields("senderCharID", senderCharID);
    fields("recipientCharID", recipientCharID);
}

void ChatGroupInstanceInviteData::Describe(engine::Fields& fields) {
    AbstractChatData::Describe(fields);
    fields("charID", charID);
    fields("room", room);
    fields("instanceContentID", instanceContentID);
    fields("summonerID", summonerID);
    fields("instanceRef", instanceRef);
}

void ChatGuildInviteData::Describe(engine::Fields& fields) {
    AbstractChatData::Describe(fields);
    fields("charID", charID);
    fields("guildID", guildID);
    fields("room", room);
    fields("name", name);
    fields("level", level);
    fields("memberCount", memberCount);
    fields("recruitmentMessage", recruitmentMessage);
    fields("entryProcess", entryProcess);
}

void ChatData::Describe(engine::Fields& fields) {
    // The character id goes by the key "_id" here, while ChatMuteData and the public records use
    // "charID".
    fields("_id", charID);
    fields("name", name);
}

void ChatFriendData::Describe(engine::Fields& fields) {
    ChatData::Describe(fields);
    // Hands over the member itself rather than going through SetOnline, so a value filled in here
    // raises no OnChanged.
    fields("online", online);
}

void ChatIgnoreData::Describe(engine::Fields& fields) {
    ChatData::Describe(fields);
}

void ChatMessageError::Describe(engine::Fields& fields) {
    fields("muteTime", muteTime);
    fields("muteReason", muteReason);
}

void ChatMuteData::Describe(engine::Fields& fields) {
    ChatMessageError::Describe(fields);
    fields("charID", charID);
    fields("name", name);
}

void ChatStatusUpdate::Describe(engine::Fields& fields) {
    ChatMessageError::Describe(fields);
    fields("chatStatus", chatStatus);
}

void ChatUserData::Describe(engine::Fields& fields) {
    fields("userStatus", userStatus);
    fields("chatStatus", chatStatus);
    fields("muteTime", muteTime);
    fields("friends", friends);
    fields("invites", invites);
    fields("ignored", ignored);
}

}  // namespace corvel

namespace corvel::engine {

// typeid on a polymorphic reference gives the object's exact class, so the order of the tests does
// not matter. A class without a line here gets an empty tag, so a new message kind needs one here
// and one in Make.
std::string PolymorphicTags<AbstractChatData>::Tag(const AbstractChatData& value) {
    if (typeid(value) == typeid(ChatPublicMessageData)) return "ChatPublicMessageData";
    if (typeid(value) == typeid(ChatPrivateMessageData)) return "ChatPrivateMessageData";
    if (typeid(value) == typeid(ChatGroupInstanceInviteData)) return "ChatGroupInstanceInviteData";
    if (typeid(value) == typeid(ChatGuildInviteData)) return "ChatGuildInviteData";
    return {};
}

// The new object holds only its default values, for instance room None and timestamp 0. An unknown
// tag gives null, which the caller has to check.
std::shared_ptr<AbstractChatData> PolymorphicTags<AbstractChatData>::Make(std::string_view tag) {
    if (tag == "ChatPublicMessageData") return std::make_shared<ChatPublicMessageData>();
    if (tag == "ChatPrivateMessageData") return std::make_shared<ChatPrivateMessageData>();
    if (tag == "ChatGroupInstanceInviteData") return std::make_shared<ChatGroupInstanceInviteData>();
    if (tag == "ChatGuildInviteData") return std::make_shared<ChatGuildInviteData>();
    return nullptr;
}

}  // namespace corvel::engine
