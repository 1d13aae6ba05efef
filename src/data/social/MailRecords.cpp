/*
 * Gives the mail records their key names for engine::Fields and maps the mail kinds to and from
 * text tags. The item and guild mails list the common mail fields first and then add one of their
 * own.
 */
#include "data/social/MailRecords.h"

namespace corvel {

void MailData::Describe(engine::Fields& fields) {
    fields("_id", _id);
    fields("charID", charID);
    fields("dateAdded", dateAdded);
    fields("title", title);
    fields("message", message);
    fields("claimable", claimed);
    fields("viewed", viewed);
}

void MailDataItems::Describe(engine::Fields& fields) {
    MailData::Describe(fields);
    fields("items", items);
}

void MailDataGuild::Describe(engine::Fields& fields) {
    MailData::Describe(fields);
    fields("guildID", guildID);
}

void MailMessageInfo::Describe(engine::Fields& fields) {
    fields("type", type);
    fields("text", text);
}

}  // namespace corvel

namespace corvel::engine {

// MailData is itself a kind and also the base of the others. Comparing exact types keeps a
// MailDataItems from matching the first line, which a dynamic_cast to MailData would let through.
std::string PolymorphicTags<MailData>::Tag(const MailData& value) {
    if (typeid(value) == typeid(MailData)) return "MailData";
    if (typeid(value) == typeid(MailDataItems)) return "MailDataItems";
    if (typeid(value) == typeid(MailDataGuild)) return "MailDataGuild";
    return {};
}

std::shared_ptr<MailData> PolymorphicTags<MailData>::Make(std::string_view tag) {
    if (tag == "MailData") return std::make_shared<MailData>();
    if (tag == "MailDataItems") return std::make_shared<MailDataItems>();
    if (tag == "MailDataGuild") return std::make_shared<MailDataGuild>();
    return nullptr;
}

}  // namespace corvel::engine
