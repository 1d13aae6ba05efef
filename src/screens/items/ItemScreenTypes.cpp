/*
 * Makes the item screens known to the application, so call it before any of these scenes is
 * loaded. Components that sit inside a scene go straight into the type registry, while windows go
 * through RegisterWindow, which takes the application itself.
 */
#include "screens/items/ItemScreenTypes.h"

#include "client/ClientWindows.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/items/EquipmentItemInfoWindow.h"
#include "screens/items/ItemInfoWindow.h"
#include "screens/items/ItemList.h"
#include "screens/items/ItemOverflowWindow.h"
#include "screens/items/ItemTile.h"
#include "screens/items/ItemsReceivedWindow.h"
#include "screens/items/PlayerProfileInventory.h"
#include "screens/items/RewardTile.h"
#include "screens/items/VerticalItemsList.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

void RegisterItemScreenTypes(engine::Application& app) {
    // Held by reference, so that the entries land in the application's own registry.
    auto& types = app.Types();
    types.Register<RewardTile>();
    RegisterWindow<ItemInfoWindow>(app);
    RegisterWindow<EquipmentItemInfoWindow>(app);
    types.Register<EquipmentDetails>();
    types.Register<ItemTile>();
    types.Register<ItemQtyRefTile>();
    types.Register<ItemList>();
    types.Register<HorizontalItemsList>();
    types.Register<VerticalItemsList>();
    types.Register<VerticalItemsListItem>();
    // The one window here registered with an identifier from ClientWindows as well.
    RegisterWindow<ItemsReceivedWindow>(app, ClientWindows::ITEMS_RECEIVED);
    RegisterWindow<ItemOverflowWindow>(app);
    // A row is a component of its own, registered apart from the window that lists it.
    types.Register<ItemOverflowListItem>();
    types.Register<PlayerProfileInventory>();
}

}  // namespace corvel
