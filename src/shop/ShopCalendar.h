#pragma once

#include <memory>
#include <vector>

#include "client/root/Corvel2.h"
#include "data/items/ItemContentRef.h"
#include "data/shop/ShopContent.h"
#include "foundation/scene/Singleton.h"
#include "foundation/util/DateTime.h"
#include "shop/ShopPackages.h"

namespace corvel {

using ShopCalendarEntries = std::vector<std::shared_ptr<ShopCalendarEntry>>;

/// The package of the entry in the shop package book, or none.
std::shared_ptr<ShopPackageContentData> FetchPackageContent(const ShopCalendarEntry& entry);

/// The server's calendar of dated offers, as last received; every shop screen asks it for the offers of
/// its kind that are current now.
class ShopCalendar final : public ShopCalendarModel {
public:
    /// The application's calendar, made empty on first use.
    static std::shared_ptr<ShopCalendar> Instance();

    void Set(const ShopCalendarEntries& newEntries) override { entries = newEntries; }
    const ShopCalendarEntries& Entries() const { return entries; }

    /// Current on the device clock: both bounds are inclusive, and a missing bound does not limit.
    static bool IsCurrent(const ShopCalendarEntry& entry, DateTime now);

    template <class T>
    static bool EntryHasDisplay(const ShopCalendarEntry& entry) {
        const auto package = FetchPackageContent(entry);
        return package && GetDisplayDataOfType<T>(*package) != nullptr;
    }

    template <class T>
    ShopCalendarEntries LookUpCurrentEntriesWithDisplay() const {
        ShopCalendarEntries found;
        const auto now = DateTime::UtcNow();
        for (const auto& entry : entries)
            if (IsCurrent(*entry, now) && EntryHasDisplay<T>(*entry)) found.push_back(entry);
        return found;
    }

    ShopCalendarEntries LookupCurrentUnrestrictedGuildShopEntries() const;

    /// The package of the first current offer with a display of kind T whose bundle sells the item.
    template <class T>
    std::shared_ptr<ShopPackageContentData> LookupCurrentPackageWithDisplayAndItem(
        const ItemContentRef& item) const {
        const auto now = DateTime::UtcNow();
        for (const auto& entry : entries) {
            if (!IsCurrent(*entry, now)) continue;
            const auto package = FetchPackageContent(*entry);
            if (!package || !GetDisplayDataOfType<T>(*package)) continue;
            if (SellsInBundle(*package, item)) return package;
        }
        return nullptr;
    }

private:
    static bool SellsInBundle(const ShopPackageContentData& package, const ItemContentRef& item);

    ShopCalendarEntries entries;
};

/// Keeps the calendar fresh: asks once the server clock is known, then 11 to 13 hours after each
/// calendar, and again each minute while an answer is late.
class ShopTimer final : public Singleton<ShopTimer> {
public:
    enum class State { WaitingToMakeNextRequest = 0, WaitingForResponse = 1 };

    State state = State::WaitingToMakeNextRequest;
    DateTime nextShopCalendarRequest;
    DateTime lastShopCalendarRequest;
    DateTime ShopCalendarLastUpdated;

    Duration TimeSinceLastRequest() const;

protected:
    void Update() override;

private:
    void MakeRequest();
    void OnShopCalendarUpdated();

    bool subscribed = false;
};

}  // namespace corvel
