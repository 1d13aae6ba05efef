/*
 * Checks the shop's text and colour helpers, which are static and need neither an application nor
 * any content.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "screens/shop/PurchaseWindows.h"
#include "screens/shop/ShopWindow.h"

namespace corvel::testing {
namespace {

TEST(ShopTexts, TheCountdownKeepsTheBlankBeforeItsFirstPartAndEndsAsExpired) {
    using std::chrono::seconds;
    // 2 * 86400 + 3600 + 5 seconds is 2d 1h 0m 5s, and the empty minutes are left out. 400 ms is
    // cut to no whole second, so it already counts as expired.
    const struct {
        Duration left;
        const char* shown;
    } cases[] = {
        {seconds(90), "expires in  1m 30s"}, {seconds(2 * 86400 + 3600 + 5), "expires in 2d 1h 5s"},
        {seconds(1), "expires in  1s"},      {seconds(0), "expired"},
        {seconds(-40), "expired"},           {std::chrono::milliseconds(400), "expired"},
    };
    for (const auto& [left, shown] : cases) EXPECT_EQ(ShopListItem::ExpirationText(left), shown);
}

TEST(ShopTexts, BannersTakeTheirFlagsColourAndChancesShowThreeDecimalsWithoutASign) {
    EXPECT_EQ(ShopItemBanner::GetColorForFlagType(ShopCalendarBannerFlag::New),
              (engine::Color{0.58f, 0.2f, 0.75f, 1}));
    EXPECT_EQ(ShopItemBanner::GetColorForFlagType(ShopCalendarBannerFlag::Special),
              (engine::Color{0.1f, 0.2f, 0.8f, 1}));
    EXPECT_EQ(ShopItemBanner::GetColorForFlagType(ShopCalendarBannerFlag::Sale), (engine::Color{1, 0, 0, 1}));
    // No flag gives the same red as a sale.
    EXPECT_EQ(ShopItemBanner::GetColorForFlagType(ShopCalendarBannerFlag::None), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(GrabbagItemDisplay::PercentText(0.6), "60.000");
    // The chance is a share of one, so a third is multiplied by 100 and written as 33.333.
    EXPECT_EQ(GrabbagItemDisplay::PercentText(1.0 / 3), "33.333");
    EXPECT_EQ(GrabbagItemDisplay::PercentText(0), "0.000");
}

}  // namespace
}  // namespace corvel::testing
