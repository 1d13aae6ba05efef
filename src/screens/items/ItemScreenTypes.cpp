#include "screens/items/ItemScreenTypes.h"

#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "screens/items/EquipmentItemInfoWindow.h"
#include "screens/items/ItemInfoWindow.h"
#include "screens/items/RewardTile.h"

namespace corvel {

void RegisterItemScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<RewardTile>("RewardTile");
    types.Register<ItemInfoWindow>("ItemInfoWindow");
    types.Register<EquipmentItemInfoWindow>("EquipmentItemInfoWindow");
    types.Register<EquipmentDetails>("EquipmentDetails");
}

}  // namespace corvel
