// Mail: the mailbox of each player, the attachments they claim once and guild invitations from other
// players, which wait in the shared state until their recipient next lists the mailbox.
#include <algorithm>
#include <boost/json.hpp>
#include <cctype>

#include "commands/Commands.h"
#include "commands/Guilds.h"
#include "game/CommandTable.h"
#include "game/InstanceRuns.h"
#include "game/Player.h"

namespace corvel::standin {

namespace {

constexpr std::size_t MAX_MAILBOX = 100;

/// Mail posted to a player by others, by recipient.
boost::json::array& Inbox(CommandContext& context, std::string_view charID) {
    return ArrayMember(ObjectMember(GuildAndMailState(context.shared), "mailInbox"), charID);
}

/// The sender's mailbox, with what others posted moved in and the new player's mail addressed.
boost::json::array& Mailbox(CommandContext& context) {
    const auto charID = std::string(JsonText(context.player.Character(), "_id"));
    boost::json::array arrived;
    if (auto& inbox = Inbox(context, charID); !inbox.empty()) {
        arrived = std::move(inbox);
        inbox = boost::json::array();
        context.shared.changed = true;
    }
    // Taken last: looking anything else up in the player's state may move the mailbox.
    auto& mailbox = ArrayMember(context.player.State(), "mail");
    for (auto& mail : arrived)
        if (mailbox.size() < MAX_MAILBOX) mailbox.push_back(std::move(mail));
    for (auto& mail : mailbox) {
        auto& record = mail.as_object();
        if (JsonText(record, "charID") != charID) record["charID"] = charID;
        if (JsonInt(record, "dateAdded") == 0) record["dateAdded"] = context.player.NowMs();
    }
    context.player.MarkChanged();
    return mailbox;
}

/// Mark-up that shows the text as written: inside noparse only its own end tag, in any case, means
/// anything, so one in the text is cut in two.
std::string MarkupLiteral(std::string_view text) {
    constexpr std::string_view END = "</noparse>";
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string literal = "<noparse>";
    std::size_t at = 0;
    for (auto end = lower.find(END); end != std::string::npos; end = lower.find(END, at)) {
        literal += text.substr(at, end - at);
        literal += "<</noparse><noparse>";
        literal += text.substr(end + 1, END.size() - 1);
        at = end + END.size();
    }
    literal += text.substr(at);
    literal += END;
    return literal;
}

boost::json::array::iterator FindMail(boost::json::array& mailbox, std::string_view mailID) {
    return std::ranges::find_if(
        mailbox, [&](const boost::json::value& mail) { return JsonText(mail.as_object(), "_id") == mailID; });
}

VarnObject GetMail(CommandContext& context, const VarnObject&) {
    VarnObject answer;
    PutJson(answer, "mal", Mailbox(context));
    return answer;
}

VarnObject ClaimMailItems(CommandContext& context, const VarnObject& parameters) {
    auto& mailbox = Mailbox(context);
    const auto it = FindMail(mailbox, RequireText(parameters, "mal01"));
    if (it == mailbox.end()) throw CommandError(ErrorCodes::NOT_FOUND, "Message no longer exists.");
    auto& mail = it->as_object();
    if (JsonText(mail, "__serializedType") != "MailDataItems")
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "That message carries no items.");
    // The client reads "claimable" as already claimed.
    const auto* claimed = mail.if_contains("claimable");
    if (claimed && claimed->is_bool() && claimed->as_bool())
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The items have been claimed already.");
    for (const auto& entry : ArrayMember(mail, "items")) {
        const auto& item = entry.as_object();
        const auto& ref = item.at("item").as_object();
        context.player.Add(JsonText(ref, "itemType"), JsonText(ref, "itemID"), JsonInt(item, "quantity"));
    }
    mail["claimable"] = true;
    mail["viewed"] = true;
    context.player.MarkChanged();
    VarnObject answer;
    PutJson(answer, "invsr", context.player.SaveResult());
    return answer;
}

VarnObject DeleteMail(CommandContext& context, const VarnObject& parameters) {
    auto& mailbox = Mailbox(context);
    const auto it = FindMail(mailbox, RequireText(parameters, "mal01"));
    if (it == mailbox.end()) throw CommandError(ErrorCodes::NOT_FOUND, "Message no longer exists.");
    mailbox.erase(it);
    context.player.MarkChanged();
    return {};
}

}  // namespace

void DeliverGuildInvitation(CommandContext& context, std::string_view charID,
                            const boost::json::object& guild) {
    auto& inbox = Inbox(context, charID);
    if (inbox.size() >= MAX_MAILBOX) throw CommandError(ErrorCodes::NOT_POSSIBLE, "That mailbox is full.");
    const auto guildName = std::string(JsonText(guild, "name"));
    // The body is mark-up: the names, which players chose, are shown as written.
    const auto body = boost::json::serialize(
        boost::json::array{{{"type", "Text"},
                            {"text", MarkupLiteral(JsonText(context.player.Character(), "name")) +
                                         " invites you to join " + MarkupLiteral(guildName) + "."}}});
    inbox.push_back({{"__serializedType", "MailDataGuild"},
                     {"_id", "invite_" + std::string(JsonText(guild, "_id")) + "_" +
                                 std::to_string(context.player.NowMs())},
                     {"charID", charID},
                     {"dateAdded", context.player.NowMs()},
                     {"title", "An invitation from " + guildName},
                     {"message", body},
                     // The client offers to join an invitation that is "claimable".
                     {"claimable", true},
                     {"viewed", false},
                     {"guildID", guild.at("_id")}});
    context.shared.changed = true;
}

bool HoldsGuildInvitation(CommandContext& context, std::string_view guildID) {
    const auto& mailbox = Mailbox(context);
    return std::ranges::any_of(mailbox, [&](const boost::json::value& mail) {
        const auto& record = mail.as_object();
        return JsonText(record, "__serializedType") == "MailDataGuild" &&
               JsonText(record, "guildID") == guildID;
    });
}

void AddMailCommands(CommandTable& table) {
    table.Add("mal_gt", GetMail);
    table.Add("mal_gti", ClaimMailItems);
    table.Add("mal_del", DeleteMail);
}

}  // namespace corvel::standin
