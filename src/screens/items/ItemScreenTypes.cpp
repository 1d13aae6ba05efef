#include "screens/items/ItemScreenTypes.h"

#include "client/ClientWindows.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/RowList.h"
#include "screens/items/EquipmentItemInfoWindow.h"
#include "screens/items/ItemInfoWindow.h"
#include "screens/items/ItemList.h"
#include "screens/items/ItemOverflowWindow.h"
#include "screens/items/ItemTile.h"
#include "screens/items/ItemsReceivedWindow.h"
#include "screens/items/PlayerProfileInventory.h"
#include "screens/items/RewardTile.h"
#include "screens/items/VerticalItemsList.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

void RegisterItemScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<RewardTile>("RewardTile");
    types.Register<ItemInfoWindow>("ItemInfoWindow");
    types.Register<EquipmentItemInfoWindow>("EquipmentItemInfoWindow");
    types.Register<EquipmentDetails>("EquipmentDetails");
    types.Register<ItemTile>("ItemTile");
    types.Register<ItemQtyRefTile>("ItemQtyRefTile");
    types.Register<ItemList>("ItemList");
    types.Register<HorizontalItemsList>("HorizontalItemsList");
    types.Register<VerticalItemsList>("VerticalItemsList");
    types.Register<VerticalItemsListItem>("VerticalItemsListItem");
    types.Register<ItemsReceivedWindow>("ItemsReceivedWindow");
    types.Register<ItemOverflowWindow>("ItemOverflowWindow");
    types.Register<ItemOverflowListItem>("ItemOverflowListItem");
    types.Register<PlayerProfileInventory>("PlayerProfileInventory");
    Windows::Register(app, ClientWindows::ITEMS_RECEIVED, [](std::vector<ItemQtyRef> items) {
        ItemsReceivedWindowAsset::CreateAndShowInScene(std::move(items));
    });
}

}  // namespace corvel
