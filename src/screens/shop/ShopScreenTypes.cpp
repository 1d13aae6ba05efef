#include "screens/shop/ShopScreenTypes.h"

#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/shop/CostButton.h"
#include "screens/shop/IAPRestore.h"
#include "screens/shop/ItemPurchaseWindow.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

void RegisterShopScreenTypes(engine::Application& app) {
    app.Types().Register<CostButton>();
    RegisterWindow<ItemPurchaseWindow>(app);
    RegisterWindow<IAPRestoreWindow>(app, ScreenWindows::PURCHASE_RESTORE);
}

}  // namespace corvel
