/*
 * Makes the shop's components and windows known to the application, so that they can be created
 * from scenes and, where a ScreenWindows name is given, opened by that name. Rows, tiles and
 * animation parts go to the type registry directly, while windows go through RegisterWindow, some
 * with a callback that opens them.
 */
#include "screens/shop/ShopScreenTypes.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/items/ItemList.h"
#include "screens/shop/CostButton.h"
#include "screens/shop/GuildShopWindow.h"
#include "screens/shop/IAPRestore.h"
#include "screens/shop/ItemPurchaseWindow.h"
#include "screens/shop/PurchaseWindows.h"
#include "screens/shop/ShopItemsReceived.h"
#include "screens/shop/ShopWindow.h"
#include "screens/shop/currency/CurrencyBarShopWindow.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

void RegisterShopScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<CostButton>();
    RegisterWindow<ItemPurchaseWindow>(app);
    RegisterWindow<IAPRestoreWindow>(app, ScreenWindows::PURCHASE_RESTORE);
    RegisterWindow<BundlePurchaseWindow>(app);
    RegisterWindow<GrabbagPurchaseWindow>(app);
    types.Register<GrabbagItemsList>();
    types.Register<GrabbagItemDisplay>();
    RegisterWindow<ShopItemsReceivedWindow>(app);
    types.Register<ShopItemsReceivedList>();
    types.Register<ShopAnimation>();
    types.Register<ShopAnimationEventHandler>();
    // The callback's number is the tab to open. It goes through LoadAndShowInScene, so the shop
    // state is fetched first here too; no package pop-up and no onLoad are asked for.
    RegisterWindow<ShopWindow>(app, ScreenWindows::SHOP, [](int tab) {
        ShopWindowAsset::LoadAndShowInScene(tab, std::nullopt, nullptr);
    });
    types.Register<ShopListItem>();
    types.Register<ShopItemBanner>();
    RegisterWindow<GuildShopWindow>(app, ScreenWindows::GUILD_SHOP,
                                    [] { GuildShopWindowAsset::LoadAndShowInScene(); });
    // The number is a CurrencyShopDisplaySection value; 0 is the section ShopMessages uses for
    // gold and 1 the one for premium.
    RegisterWindow<CurrencyBarShopWindow>(app, ScreenWindows::CURRENCY_SHOP, [](int section) {
        CurrencyBarShopWindowAsset::CreateAndShowInScene(static_cast<CurrencyShopDisplaySection>(section));
    });
}

}  // namespace corvel
