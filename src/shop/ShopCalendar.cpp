/*
 * Selects the offers that can be shown now and schedules the requests that renew the calendar.
 * ShopTimer::Update drives a two-state cycle: MakeRequest enters the waiting state,
 * OnShopCalendarUpdated stamps the arrival, and a later Update sees the stamp and plans the next
 * request. The timer runs on server time.
 */
#include "shop/ShopCalendar.h"

#include <algorithm>

#include "client/server/Server.h"
#include "client/server/ServerRequestHandler.h"
#include "client/server/ServerResponseHandler.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"

namespace corvel {

namespace {

struct ShopCalendarSlot {
    std::shared_ptr<ShopCalendar> calendar = std::make_shared<ShopCalendar>();
};

}  // namespace

std::shared_ptr<ShopPackageContentData> FetchPackageContent(const ShopCalendarEntry& entry) {
    return Codex::ShopPackageBook().Lookup(entry.pkgID);
}

std::shared_ptr<ShopCalendar> ShopCalendar::Instance() {
    return engine::Application::Current().Service<ShopCalendarSlot>().calendar;
}

bool ShopCalendar::IsCurrent(const ShopCalendarEntry& entry, DateTime now) {
    if (entry.endDate && *entry.endDate < now) return false;
    return !entry.startDate || *entry.startDate <= now;
}

// Unrestricted here means that CanBuyPackage passes at this moment: an offer with a guild level
// requirement is included once the guild meets it. The refusal reason is dropped.
ShopCalendarEntries ShopCalendar::LookupCurrentUnrestrictedGuildShopEntries() const {
    ShopCalendarEntries found;
    for (const auto& entry : LookUpCurrentEntriesWithDisplay<GuildShopDisplayData>()) {
        const auto package = FetchPackageContent(*entry);
        std::optional<std::string> reason;
        if (package && CanBuyPackage(*package, reason)) found.push_back(entry);
    }
    return found;
}

// Only bundles are searched; a grab bag gives false even if its pools hold the item.
bool ShopCalendar::SellsInBundle(const ShopPackageContentData& package, const ItemContentRef& item) {
    const auto* bundle = dynamic_cast<const BundleItemGiverData*>(package.itemGiver.get());
    return bundle &&
           std::ranges::any_of(bundle->items, [&](const ItemQtyRef& sold) { return sold.Item == item; });
}

Duration ShopTimer::TimeSinceLastRequest() const {
    return ServerTime::Now() - lastShopCalendarRequest;
}

void ShopTimer::Update() {
    if (!subscribed) {
        // Tried on each update until a response handler exists, then the flag prevents a second
        // subscription.
        if (auto* response = Server::Response()) {
            response->OnShopCalendar.Add(this, &ShopTimer::OnShopCalendarUpdated);
            subscribed = true;
        }
    }
    if (state == State::WaitingForResponse) {
        // The stamp must be later than the latest request. A request at 10:00 with no answer is
        // repeated at 10:01, and a late answer to the first one still counts, since it is stamped
        // on arrival.
        if (ShopCalendarLastUpdated > lastShopCalendarRequest) {
            const double hours = engine::Application::Current().Rng().Range(11.0f, 13.0f);
            nextShopCalendarRequest = ServerTime::Now().AddHours(hours);
            state = State::WaitingToMakeNextRequest;
        } else if (TimeSinceLastRequest() >= Duration(DateTime::TICKS_PER_MINUTE)) {
            MakeRequest();
        }
        return;
    }
    if (ServerTime::Now() > nextShopCalendarRequest) MakeRequest();
}

void ShopTimer::MakeRequest() {
    if (auto* request = Server::Request()) request->GetShopCalendar();
    // Also runs when there was no request handler to send with, so the next attempt comes a minute
    // later instead of on every update.
    lastShopCalendarRequest = ServerTime::Now();
    state = State::WaitingForResponse;
}

void ShopTimer::OnShopCalendarUpdated() {
    ShopCalendarLastUpdated = ServerTime::Now();
}

}  // namespace corvel
