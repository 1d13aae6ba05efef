/*
 * Opens the guild shop and keeps its rows to offers the player can buy. The asset fetches the shop
 * state, builds the window and lends it the currency bar's Back button until Close. The scene root
 * then reads the entries from the shop calendar, shows them as rows, and filters that same list
 * after each shop purchase.
 */
#include "screens/shop/GuildShopWindow.h"

#include <optional>
#include <string>

#include "engine/ui/layout/RowList.h"
#include "screens/shop/ShopWindow.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "shop/purchase/Purchasers.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel {

void GuildShopWindowAsset::LoadAndShowInScene() {
    ShopUtil::FetchShopState([](const std::shared_ptr<ShopCustomerStateData>&) { CreateAndShowInScene(); },
                             [](std::int16_t, const std::optional<std::string>&) {
                                 MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE),
                                                                "Unable To Load Shop", "OK");
                             });
}

std::shared_ptr<GuildShopWindowAsset> GuildShopWindowAsset::CreateAndShowInScene() {
    auto window = std::make_shared<GuildShopWindowAsset>();
    if (CurrencyBar::InstanceExists()) {
        auto* bar = CurrencyBar::Instance();
        bar->Show(window);
        // The bar gets a weak pointer, so its Back handler does not keep a closed window alive.
        // The raw pointer names the owner of the override; Close passes the same address to clear
        // it.
        bar->SetBackButtonOverride(
            [weak = std::weak_ptr<GuildShopWindowAsset>(window)] {
                if (const auto shop = weak.lock()) shop->Close();
            },
            window.get());
    }
    window->ShowInScene();
    return window;
}

void GuildShopWindowAsset::Close() {
    if (CurrencyBar::InstanceExists()) CurrencyBar::Instance()->ClearBackButtonOverride(this);
    WindowUIAsset::Close();
}

void GuildShopWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

void GuildShopWindow::OnSetup() {
    CreateShopList();
    Listen(PurchaseEvents::Current().OnPurchaseShopPackageGlobal,
           [this](const std::vector<ItemQtyRef>&) { UpdateShopList(); });
}

void GuildShopWindow::CreateShopList() {
    shopListItems = ShopCalendar::Instance()->LookupCurrentUnrestrictedGuildShopEntries();
    ShowRows();
}

void GuildShopWindow::UpdateShopList() {
    const auto before = shopListItems.size();
    // An entry goes when its package cannot be found or can no longer be bought. The reason is
    // demanded by the check and dropped here.
    std::erase_if(shopListItems, [](const std::shared_ptr<ShopCalendarEntry>& entry) {
        const auto package = FetchPackageContent(*entry);
        std::optional<std::string> reason;
        return !package || !CanBuyPackage(*package, reason);
    });
    // Entries are only ever removed here, so comparing sizes is enough: six entries that stay six
    // leave the rows untouched, six that become five redraw them.
    if (shopListItems.size() != before) ShowRows();
}

void GuildShopWindow::ShowRows() {
    rows->Show<ShopListItem>(
        shopListItems, [](ShopListItem& row, const std::shared_ptr<ShopCalendarEntry>& entry) {
            const auto package = FetchPackageContent(*entry);
            const auto display = package ? GetDisplayDataOfType<GuildShopDisplayData>(*package) : nullptr;
            row.Setup(entry, display ? std::optional(TrackingOf(*display)) : std::nullopt);
        });
}

}  // namespace corvel
