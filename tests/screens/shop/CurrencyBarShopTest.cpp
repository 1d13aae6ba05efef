/*
 * Checks the order in which the currency shop lists its calendar entries. The packages are put
 * into the global book, the calendar names them by ID, and the sorting has to look each one up to
 * learn what it gives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/shop/ShopContent.h"
#include "engine/core/Application.h"
#include "screens/shop/currency/CurrencyBarShopWindow.h"

namespace corvel::testing {
namespace {

/// A package that gives the amounts in one bundle, or, without amounts, a grab bag.
std::shared_ptr<ShopPackageContentData> Package(const std::string& id, std::vector<std::int64_t> amounts) {
    // An empty list of amounts chooses the grab bag, so this helper cannot make an empty bundle.
    auto package = std::make_shared<ShopPackageContentData>();
    package->pkgID = id;
    if (amounts.empty()) {
        auto bag = std::make_shared<GrabbagItemGiverData>();
        bag->lootPoolID = "hoard";
        package->itemGiver = bag;
        return package;
    }
    auto bundle = std::make_shared<BundleItemGiverData>();
    for (const auto amount : amounts)
        bundle->items.emplace_back(ItemContentRef(ItemType::Currency, "premium"), amount);
    package->itemGiver = bundle;
    return package;
}

/// The shop's book is read through the application.
class CurrencyBarShop : public ::testing::Test {
protected:
    engine::Application app{engine::Application::Options{{}, 7, true}};
};

TEST_F(CurrencyBarShop, BundlesAreListedFromTheLargestAmountDownAndTheOtherOffersAfterThemInTheirOrder) {
    Codex::ShopPackageBook().SetContent({
        {"small", Package("small", {100})},
        {"bag", Package("bag", {})},
        {"large", Package("large", {1000})},
        {"giverless", std::make_shared<ShopPackageContentData>()},
        // A bundle counts by its largest amount, whatever comes with it.
        {"mixed", Package("mixed", {20, 500, 3})},
    });
    ShopCalendarEntries calendar;
    // "unknown" is in the calendar but not in the book, and must still be listed, not dropped.
    for (const char* id : {"small", "bag", "large", "giverless", "mixed", "unknown"}) {
        auto entry = std::make_shared<ShopCalendarEntry>();
        entry->pkgID = id;
        calendar.push_back(entry);
    }
    std::vector<std::string> listed;
    for (const auto& entry : CurrencyBarShopWindow::SortForListing(calendar)) listed.push_back(entry->pkgID);
    // The largest amounts are 1000, 500 and 100. Judged by its first amount, 20, "mixed" would
    // fall behind "small". The three without a bundle keep their calendar order.
    EXPECT_EQ(listed, (std::vector<std::string>{"large", "mixed", "small", "bag", "giverless", "unknown"}));
}

}  // namespace
}  // namespace corvel::testing
