/*
 * Turns one chat record into the pieces of a chat line: the sender's name, a colour, masked text
 * and a clock time. Name and colour both compare the record's sender with the running game's own
 * character, and the name lookup can go on to the chat controller's friend list. No result is
 * stored, so a later call can answer differently once the character, the friends or the word lists
 * have changed.
 */
#include "social/chat/ChatMessageFormat.h"

#include <fmt/format.h>

#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "engine/core/Application.h"
#include "foundation/util/TimeUtil.h"
#include "social/chat/ChatController.h"
#include "social/chat/StringUtil.h"

namespace corvel {

namespace {

// Empty while there is no game instance or the character has no ID. Callers test for empty before
// comparing, or a record with an empty sender ID would pass as the player's own.
std::string OwnCharacterID() {
    if (!Corvel2::InstanceExists()) return {};
    return Corvel2::Instance().character().ID.value_or(std::string());
}

}  // namespace

std::string ChatMessageFormat::Name(const AbstractChatMessageData& message) {
    const auto* privateMessage = dynamic_cast<const ChatPrivateMessageData*>(&message);
    if (!privateMessage || !message.name.empty()) return message.name;
    const auto own = OwnCharacterID();
    if (!own.empty() && privateMessage->senderCharID == own)
        return Corvel2::Instance().character().Name.value_or(std::string());
    auto& friends = ChatController::Instance().Friends;
    if (friends.DataCollection().empty()) return {};
    const auto* sender = friends.GetChatData(privateMessage->senderCharID);
    return sender ? sender->name : std::string();
}

std::string ChatMessageFormat::MessageColor(const AbstractChatMessageData& message) {
    const auto own = OwnCharacterID();
    if (const auto* publicMessage = dynamic_cast<const ChatPublicMessageData*>(&message)) {
        if (!own.empty() && publicMessage->charID == own) return std::string(OWN_COLOR);
        // The role colours only other people's posts: a moderator sees their own in OWN_COLOR,
        // because the ID test above returns first.
        switch (publicMessage->userStatus) {
            case UserStatus::Mod:
                return std::string(MOD_COLOR);
            case UserStatus::Admin:
                return std::string(ADMIN_COLOR);
            default:
                return std::string(OTHER_COLOR);
        }
    }
    if (const auto* privateMessage = dynamic_cast<const ChatPrivateMessageData*>(&message))
        if (!own.empty() && privateMessage->senderCharID == own) return std::string(OWN_COLOR);
    return std::string(OTHER_COLOR);
}

std::string ChatMessageFormat::FilteredMessage(const AbstractChatMessageData& message) {
    const auto filter = ProfanityFilter();
    if (!filter) return message.message;
    return StringUtil::ReplaceStrings(message.message, filter->Words(), filter->Allowed(), '*');
}

std::string ChatMessageFormat::FormattedTimestamp(const AbstractChatData& message) {
    DateTime time;
    try {
        time = TimeUtil::UnixTimeStampToDateTime(message.Timestamp());
    } catch (const std::out_of_range&) {
        // A timestamp that the conversion rejects as out of range costs only the time text, not
        // the whole message.
        return {};
    }
    // Each part is padded to two digits: 65 seconds past midnight gives 00:01:05.
    return fmt::format("{:02}:{:02}:{:02}", time.Hour(), time.Minute(), time.Second());
}

std::shared_ptr<const ProfanityFilterData> ChatMessageFormat::ProfanityFilter() {
    // Read at each message, so that a content update's new lists apply at once.
    return Codex::ProfanityFilter().Content();
}

}  // namespace corvel
