#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/items/ItemQtyRef.h"
#include "data/social/MailRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "foundation/scene/Singleton.h"
#include "foundation/util/DateTime.h"

namespace corvel {

/// A message of the player's mailbox. Only the two flags change once it is built.
class Mail {
public:
    Mail() = default;
    explicit Mail(const MailData& data);
    virtual ~Mail() = default;
    virtual std::string ToString() const;
    /// The message's fields, by the names that the mailbox's rows show.
    void Describe(engine::Fields& fields);

    std::string MailID;
    std::string CharID;
    DateTime DateAdded;
    std::string Title;
    std::string Message;
    /// Read from "claimable": an item mail can be claimed while this is false.
    bool Claimed = false;
    bool Viewed = false;
};

/// A message with items to claim.
class ItemsMail final : public Mail {
public:
    explicit ItemsMail(const MailDataItems& data) : Mail(data), Items(data.items) {}
    std::string ToString() const override;

    std::vector<ItemQtyRef> Items;
};

/// An invitation to join a guild.
class GuildMail final : public Mail {
public:
    explicit GuildMail(const MailDataGuild& data) : Mail(data), GuildID(data.guildID) {}
    std::string ToString() const override;

    std::string GuildID;
};

/// The model object of a listed record, of the kind its tag names.
std::shared_ptr<Mail> ToMail(const MailData& data);
/// The debug text of a record.
std::string MailDataToString(const MailData& data);

using MailList = std::vector<std::shared_ptr<MailData>>;

struct MailCommands {
    static constexpr std::string_view GET_MAIL = "mal_gt";
    static constexpr std::string_view GET_MAIL_ITEMS = "mal_gti";
    static constexpr std::string_view DELETE_MAIL = "mal_del";
};

/// "mal_gt": the whole mailbox. Records that read as no mail, or cannot be read at all, are left out.
class GetVarnMailRequest final : public ClientRequestWithResponseHandler {
public:
    GetVarnMailRequest();
    engine::Event<const MailList&> OnGetMail;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "mal_gti": takes a message's items into the inventory.
class GetMailItemsRequest final : public ClientRequestWithResponseHandler {
public:
    explicit GetMailItemsRequest(std::string mailID);
    engine::Event<const std::vector<ItemQtyRef>&> OnGetMailItems;
    const std::string mailID;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

class DeleteMailRequest final : public ClientRequestWithResponseHandler {
public:
    explicit DeleteMailRequest(std::string mailID);
    engine::Event<> OnDeleteMail;
    const std::string mailID;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// Every answered mail request, whoever sent it: the cache follows the server through these.
struct MailEvents {
    engine::Event<const MailList&> OnGetMailStatic;
    engine::Event<const GetMailItemsRequest&, const std::vector<ItemQtyRef>&> OnGetMailItemsStatic;
    engine::Event<const DeleteMailRequest&> OnDeleteMailStatic;
    /// Raised whenever the cached mailbox changes.
    engine::Event<> OnMailChanged;

    /// The application's events.
    static MailEvents& Current();
};

/// The player's mailbox as last listed, with the claims and deletions made since.
class MailCache final : public std::enable_shared_from_this<MailCache> {
public:
    /// Subscribes the cache to the mail requests' events.
    static std::shared_ptr<MailCache> Create();
    /// Empties the cache and stops following the requests.
    void Dispose();

    const std::vector<std::shared_ptr<Mail>>& CachedMail() const { return cachedMail; }
    DateTime MailLastUpdated() const { return mailLastUpdated; }

    static std::shared_ptr<MailCache> Current();

private:
    MailCache() = default;
    void OnMailReceived(const MailList& list);
    void OnItemsClaimed(const GetMailItemsRequest& request, const std::vector<ItemQtyRef>& items);
    void OnMailDeleted(const DeleteMailRequest& request);

    std::vector<std::shared_ptr<Mail>> cachedMail;
    DateTime mailLastUpdated;
    /// The mail requests' answers, heard from Create to Dispose.
    engine::Lifetime listening;
};

/// Fetches the mailbox once the server clock is known, then a minute after each list; a fetch left
/// unanswered is sent again each minute.
class MailTimer final : public Singleton<MailTimer> {
public:
    static constexpr Duration PollingRate = Duration(DateTime::TICKS_PER_MINUTE);

    DateTime LastMailRequest;
    DateTime MailLastUpdated;
    bool requestPending = false;

    DateTime NextMailRequest() const { return MailLastUpdated + PollingRate; }
    Duration TimeSinceLastRequest() const;

protected:
    void Update() override;

private:
    void SendRequest();
    void OnMailReceived(const MailList& list);

    bool started = false;
};

}  // namespace corvel
