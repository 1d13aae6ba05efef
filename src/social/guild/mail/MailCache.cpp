/*
 * Fetches the player's mailbox, keeps a model of it and polls for changes. Requests raise
 * application-wide events in MailEvents when answered; MailCache listens to these, turns records
 * into Mail objects or edits the ones it has, and raises OnMailChanged for whoever shows them. The
 * cache thus follows every mail request, no matter who sent it. MailTimer only decides when to ask
 * again and listens to its own requests, not to the shared events.
 */
#include "social/guild/mail/MailCache.h"

#include <fmt/format.h>

#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/tracking/ItemRewardTracking.h"
#include "data/inventory/Inventory.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonValue.h"

namespace corvel {

namespace {

std::string DateText(const DateTime& date) {
    return engine::TextForm<DateTime>::Write(date);
}

// Puts each item in braces with a comma between them: two items A and B give "{ A },{ B }", and an
// empty list gives an empty text.
std::string ItemsText(const std::vector<ItemQtyRef>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ",";
        text += "{ " + items[i].ToString() + " }";
    }
    return text;
}

}  // namespace

Mail::Mail(const MailData& data)
    : MailID(data._id),
      CharID(data.charID),
      DateAdded(data.dateAdded),
      Title(data.title),
      Message(data.message),
      Claimed(data.claimed),
      Viewed(data.viewed) {}

std::string Mail::ToString() const {
    return "Mail";
}

void Mail::Describe(engine::Fields& fields) {
    fields("mailID", MailID);
    fields("charID", CharID);
    fields("dateAdded", DateAdded);
    fields("title", Title);
    fields("message", Message);
    fields("claimed", Claimed);
    fields("viewed", Viewed);
}

std::string ItemsMail::ToString() const {
    return "ItemsMail items: " + ItemsText(Items);
}

std::string GuildMail::ToString() const {
    return "GuildMail guildID: " + GuildID;
}

// The record's dynamic type picks the class, and a record that is neither an item mail nor a guild
// mail becomes a plain Mail. The argument must be a real record, so nulls have to be removed
// before.
std::shared_ptr<Mail> ToMail(const MailData& data) {
    if (const auto* items = dynamic_cast<const MailDataItems*>(&data))
        return std::make_shared<ItemsMail>(*items);
    if (const auto* guild = dynamic_cast<const MailDataGuild*>(&data))
        return std::make_shared<GuildMail>(*guild);
    return std::make_shared<Mail>(data);
}

std::string MailDataToString(const MailData& data) {
    auto text = fmt::format("_id: {} charID: {} dateAdded: {} title: {} message: {} claimable: {} viewed: {}",
                            data._id, data.charID, DateText(data.dateAdded), data.title, data.message,
                            data.claimed, data.viewed);
    if (const auto* guild = dynamic_cast<const MailDataGuild*>(&data)) text += " guildID: " + guild->guildID;
    if (const auto* items = dynamic_cast<const MailDataItems*>(&data))
        text += " items: " + ItemsText(items->items);
    return text;
}

MailEvents& MailEvents::Current() {
    return engine::Application::Current().Service<MailEvents>();
}

GetVarnMailRequest::GetVarnMailRequest()
    : ClientRequestWithResponseHandler(std::string(MailCommands::GET_MAIL), std::make_shared<VarnObject>()) {}

namespace {

/// The mailbox of the answer, one record at a time: a record that cannot be read is left out and logged,
/// and the others are shown. An answer without "mal" lists nothing; a list that is not one is refused.
MailList ReadMailList(const VarnObject& payload) {
    const auto text = VarnObjectExtensions::GetJsonText(payload, ParameterConstants::MAIL);
    if (!text) return {};
    // Parsed outside the try below, which covers single records only.
    const auto parsed = JsonValue::Parse(*text);
    if (!parsed.is_array())
        return VarnObjectExtensions::GetDeserializedObject<MailList>(payload, ParameterConstants::MAIL);
    MailList list;
    const auto& records = parsed.get_array();
    for (std::size_t index = 0; index < records.size(); ++index) {
        // One try for each record, so a bad one costs only itself. The log counts from 1: if the
        // second of three records fails, message 2 is reported and the first and third are listed.
        try {
            list.push_back(JsonValue::Read<std::shared_ptr<MailData>>(records[index]));
        } catch (const std::exception& error) {
            engine::Log::Warning("Left out message {} of the mailbox, which could not be read: {}", index + 1,
                                 error.what());
        }
    }
    return list;
}

}  // namespace

void GetVarnMailRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    // An element whose tag names no mail record lists nothing for it.
    auto list = ReadMailList(payload);
    // MailCache::OnMailReceived dereferences every record, so nulls must be gone before the events
    // are raised.
    std::erase(list, nullptr);
    // The shared event comes first, so the cache already holds the new list when this request's
    // own listeners run.
    MailEvents::Current().OnGetMailStatic.Raise(list);
    OnGetMail.Raise(list);
}

GetMailItemsRequest::GetMailItemsRequest(std::string id)
    : ClientRequestWithResponseHandler(std::string(MailCommands::GET_MAIL_ITEMS),
                                       std::make_shared<VarnObject>()),
      mailID(std::move(id)) {
    varnObject->PutUtfString(ParameterConstants::MAIL_ID, mailID);
}

void GetMailItemsRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    // Stays empty when the answer has no save result; both events are raised all the same.
    std::vector<ItemQtyRef> gained;
    if (const auto result = VarnObjectExtensions::GetDeserializedObject<std::shared_ptr<InventorySaveResult>>(
            payload, ParameterConstants::INVENTORY_SAVE_RESULT))
        gained = InventoryUtil::UpdateInventoryStateAndReturnRewards(Corvel2::Instance().inventory(), *result,
                                                                     &ItemRewardTracking::MAIL_RECEIVED);
    // Here the request's own listeners come first and hear of the items before the cache marks the
    // message as claimed.
    OnGetMailItems.Raise(gained);
    MailEvents::Current().OnGetMailItemsStatic.Raise(*this, gained);
}

DeleteMailRequest::DeleteMailRequest(std::string id)
    : ClientRequestWithResponseHandler(std::string(MailCommands::DELETE_MAIL),
                                       std::make_shared<VarnObject>()),
      mailID(std::move(id)) {
    varnObject->PutUtfString(ParameterConstants::MAIL_ID, mailID);
}

void DeleteMailRequest::HandleSuccessfulResponse(const VarnObject&) {
    // The request itself is passed along because the cache needs its mailID; nothing is read from
    // the answer.
    MailEvents::Current().OnDeleteMailStatic.Raise(*this);
    OnDeleteMail.Raise();
}

std::shared_ptr<MailCache> MailCache::Create() {
    // The constructor is private, which std::make_shared could not call.
    std::shared_ptr<MailCache> cache(new MailCache());
    auto& events = MailEvents::Current();
    // The handlers are bound to a raw pointer, so listening is what limits their life: they are
    // heard until it is renewed or destroyed.
    events.OnGetMailStatic.Add(cache.get(), &MailCache::OnMailReceived, cache->listening);
    events.OnGetMailItemsStatic.Add(cache.get(), &MailCache::OnItemsClaimed, cache->listening);
    events.OnDeleteMailStatic.Add(cache.get(), &MailCache::OnMailDeleted, cache->listening);
    return cache;
}

// The listeners are told after the list is emptied, so they redraw an empty mailbox. Renewing
// listening then ends the subscriptions; as the events belong to the application and not to the
// root, a later answer would otherwise fill this cache again.
void MailCache::Dispose() {
    cachedMail.clear();
    mailLastUpdated = DateTime::MinValue();
    auto& events = MailEvents::Current();
    events.OnMailChanged.Raise();
    listening.Renew();
}

std::shared_ptr<MailCache> MailCache::Current() {
    return Corvel2::Instance().Part<MailCache>();
}

void MailCache::OnMailReceived(const MailList& list) {
    cachedMail.clear();
    // Builds new objects for the whole list, so a Mail pointer taken earlier no longer belongs to
    // the cache and misses later claims.
    for (const auto& record : list) cachedMail.push_back(corvel::ToMail(*record));
    mailLastUpdated = ServerTime::Now();
    MailEvents::Current().OnMailChanged.Raise();
}

void MailCache::OnItemsClaimed(const GetMailItemsRequest& request, const std::vector<ItemQtyRef>&) {
    for (const auto& mail : cachedMail) {
        // A message already marked as claimed is passed over, so a repeated answer raises no
        // second change.
        if (mail->MailID != request.mailID || mail->Claimed) continue;
        mail->Claimed = true;
        MailEvents::Current().OnMailChanged.Raise();
        return;
    }
}

void MailCache::OnMailDeleted(const DeleteMailRequest& request) {
    // Raises the change only if something was removed; an ID that is not in the cache passes
    // silently.
    if (std::erase_if(cachedMail, [&](const auto& mail) { return mail->MailID == request.mailID; }) > 0)
        MailEvents::Current().OnMailChanged.Raise();
}

Duration MailTimer::TimeSinceLastRequest() const {
    return ServerTime::Now() - LastMailRequest;
}

// Suppose a request goes out at 12:00:00. Answered at 12:00:02, the next one follows at the first
// update after 12:01:02. Left unanswered, it is sent again at the first update from 12:01:00 on.
void MailTimer::Update() {
    if (!started) {
        started = true;
        SendRequest();
        return;
    }
    if (requestPending) {
        if (TimeSinceLastRequest() >= PollingRate) SendRequest();
    } else if (ServerTime::Now() > NextMailRequest()) {
        SendRequest();
    }
}

void MailTimer::SendRequest() {
    auto* server = Server::Instance();
    // Without a server nothing is recorded: requestPending keeps its value, and a later Update
    // tries again.
    if (!server) return;
    auto request = std::make_shared<GetVarnMailRequest>();
    // Listens on this request only, so a mailbox fetched by someone else updates the cache but
    // does not put off the next poll.
    request->OnGetMail.Add(this, &MailTimer::OnMailReceived);
    server->SendRequest(request);
    LastMailRequest = ServerTime::Now();
    requestPending = true;
}

// The list itself is left to MailCache; only its arrival matters here, and an empty mailbox counts
// as an answer too.
void MailTimer::OnMailReceived(const MailList&) {
    MailLastUpdated = ServerTime::Now();
    requestPending = false;
}

}  // namespace corvel
