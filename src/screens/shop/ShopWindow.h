#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/shop/ShopContent.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "shop/ShopCalendar.h"
#include "shop/ShopPackages.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/TrackedPageUIAssetRoot.h"

namespace corvel::engine {
class Image;
class RowList;
class Text;
}  // namespace corvel::engine

namespace corvel {

class CostButton;
class MessageBoxUIAsset;
class ShopPackageContentData;
class StandardCorvelButtonSpawnerBehaviour;

/// The town shop on one of its five tabs. It always fetches the player's shop state before it opens, so
/// that one-time packages already bought are left out, and it shows the currency bar, whose Back closes
/// it, while it is open.
class ShopWindowAsset final : public WindowUIAsset<ShopWindowAsset> {
public:
    static constexpr const char* SCENE = "Shop";

    /// The tab is a section's value; one outside the five shows no tab until one is pressed.
    explicit ShopWindowAsset(std::int32_t shopTab) : shopTab(shopTab) {}

    /// Fetches the shop state, then opens the shop (and the package's pop-up, when given) and calls onLoad;
    /// a failed fetch shows "Unable To Load Shop" and opens nothing.
    static void LoadAndShowInScene(std::int32_t tab, std::optional<std::string> packageID,
                                   std::function<void()> onLoad);
    static std::shared_ptr<ShopWindowAsset> CreateAndShowInScene(std::int32_t tab,
                                                                 const std::optional<std::string>& packageID);

    /// Opens the purchase pop-up that fits the package; false when none fits or there is no package.
    static bool ShowPurchasePackagePopup(const std::optional<std::string>& packageID,
                                         const std::optional<ShopTracking>& trackingData);
    static bool ShowPurchasePackagePopup(const std::shared_ptr<ShopPackageContentData>& package,
                                         const std::optional<ShopTracking>& trackingData);

    /// Gives the currency bar its own Back again, then closes.
    void Close() override;

    std::int32_t ShopTab() const { return shopTab; }

private:
    std::int32_t shopTab;
};

/// One offer of the shop: the package's icon, title, description and price, its banner and, for an offer
/// that ends, a countdown by the server clock. Pressing the row or its price opens the purchase pop-up.
class ShopListItem final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void Setup(const std::shared_ptr<ShopCalendarEntry>& entry,
               const std::optional<ShopTracking>& trackingData);
    /// Whether the package may be bought now; false without a package.
    bool CanBuyPackage() const;
    void OnClick();
    void UpdateExpirationTimer();

    /// "expires in" and the time left; the time begins with the blank before its first part.
    static std::string ExpirationText(Duration left);

    const std::shared_ptr<ShopCalendarEntry>& Entry() const { return entry; }
    const std::shared_ptr<ShopPackageContentData>& Content() const { return content; }
    CostButton* PriceButton() const { return costButton.Get(); }

protected:
    void Awake() override;

private:
    engine::Widget<CostButton> costButton{this, "Price"};
    engine::Widget<engine::Image> item{this, "Icon"};
    engine::Widget<engine::Text> title{this, "Title"};
    engine::Widget<engine::Text> description{this, "Description"};
    engine::Widget<engine::Text> expirationTimer{this, "Expires"};
    engine::Widget<class ShopItemBanner> banner{this, "Banner"};

    std::shared_ptr<ShopCalendarEntry> entry;
    std::shared_ptr<ShopPackageContentData> content;
    std::optional<ShopTracking> trackingData;
    engine::Lifetime ticking;
};

/// The coloured ribbon of an offer: New, Sale or Special.
class ShopItemBanner final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void SetFlag(ShopCalendarBannerFlag flagType);
    static engine::Color GetColorForFlagType(ShopCalendarBannerFlag flagType);

private:
    engine::Widget<engine::Image> baseImage{this, "."};
    engine::Widget<engine::Image> highlightImage{this, "Highlight"};
    engine::Widget<engine::Text> bannerText{this, "Label"};
};

/// The root of "Shop": five tabs, each a list of the calendar's current offers of its section.
class ShopWindow final : public TrackedPageUIAssetRoot<ShopWindowAsset> {
public:
    struct ShopContentTab {
        engine::Node* scrollView = nullptr;
        engine::RowList* rows = nullptr;
        /// The offers shown, in calendar order.
        ShopCalendarEntries shopItems;
    };

    void Describe(engine::Fields& fields) override;

    void GoToTab(std::int32_t selection);
    void CreateShopLists();
    /// Drops the rows of offers that can no longer be bought; no row is added while the window is open.
    void UpdateShopLists();
    void OnPurchaseRefresh(const std::vector<ItemQtyRef>& items);

    std::optional<std::int32_t> CurrentTab() const { return currentTab; }
    const ShopContentTab* Tab(TownShopDisplaySection section) const;

protected:
    void OnSetup() override;

private:
    void ShowTab(std::size_t index);

    std::array<engine::Widget<engine::Node>, 5> scrollLists{
        {{this, "Bundles"}, {this, "Offers"}, {this, "Potions"}, {this, "Gold"}, {this, "Gems"}}};
    std::array<engine::Widget<engine::RowList>, 5> rowLists{{{this, "Bundles/Rows"},
                                                             {this, "Offers/Rows"},
                                                             {this, "Potions/Rows"},
                                                             {this, "Gold/Rows"},
                                                             {this, "Gems/Rows"}}};
    std::array<ShopContentTab, 5> shopTabs;
    std::optional<std::int32_t> currentTab;
};

/// The messages of the shop's windows.
struct ShopMessages {
    /// Says that the player cannot pay the cost; for gold or starglass it offers to buy more, and Yes shows
    /// the currency shop on that currency: the one open in the scene, brought to the top, or a new one.
    static std::shared_ptr<MessageBoxUIAsset> SpawnNotEnoughInGameCurrencyErrorMessage(
        const CostInGameCurrency& cost);
};

}  // namespace corvel
