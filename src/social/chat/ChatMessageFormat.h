#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/social/ChatRecords.h"

namespace corvel {

/// How a chat message is shown: its sender's name, its colour, its time and its text with banned words
/// masked.
struct ChatMessageFormat {
    static constexpr std::string_view FULL_MESSAGE_FORMAT = "<color={0}> {1} {2}</color>: {3}";
    static constexpr std::string_view SHORT_MESSAGE_FORMAT = "<color={0}> {1}</color>: {2}";
    static constexpr std::string_view OWN_COLOR = "#4AE23D";
    static constexpr std::string_view MOD_COLOR = "#D439B8";
    static constexpr std::string_view ADMIN_COLOR = "#F76F00";
    static constexpr std::string_view OTHER_COLOR = "#4D92F7";

    /// The sender's name; for a private message without one, the player's own name when the player sent
    /// it, else the friend's, else empty.
    static std::string Name(const AbstractChatMessageData& message);
    static std::string MessageColor(const AbstractChatMessageData& message);
    /// The text with every banned word of the content's filter masked by '*'.
    static std::string FilteredMessage(const AbstractChatMessageData& message);
    /// The time of day of the message in UTC, "HH:mm:ss".
    static std::string FormattedTimestamp(const AbstractChatData& message);

    /// The banned and allowed words that FilteredMessage applies: the codex's profanity page, none before
    /// the content has loaded, which masks nothing.
    static std::shared_ptr<const ProfanityFilterData> ProfanityFilter();
};

}  // namespace corvel
