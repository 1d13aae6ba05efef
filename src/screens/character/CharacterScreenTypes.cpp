#include "screens/character/CharacterScreenTypes.h"

#include "engine/core/Application.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/TypeRegistry.h"
#include "screens/character/equipment/EquipmentSelectionWindow.h"
#include "screens/character/equipment/EquipmentSlotButton.h"
#include "screens/character/equipment/ItemSetSelector.h"
#include "screens/character/equipment/ProfileEquipmentContent.h"
#include "screens/character/stats/APEStatsTile.h"
#include "screens/character/stats/ProfileStat.h"
#include "screens/character/stats/ProfileStatLayout.h"

namespace corvel {

void RegisterCharacterScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<ProfileStat>("ProfileStat");
    types.Register<APEStatsTile>("APEStatsTile");
    types.Register<ProfileStatLayout>("ProfileStatLayout");
    types.Register<StatDescriptionWindow>("StatDescriptionWindow");
    types.Register<EquippableTile>("EquippableTile");
    types.Register<EquipmentSelectionWindow>("EquipmentSelectionWindow");
    types.Register<EquipmentSlotButton>("EquipmentSlotButton");
    types.Register<ProfileEquipmentContent>("ProfileEquipmentContent");
    types.Register<PlayerProfileEquipmentContent>("PlayerProfileEquipmentContent");
    types.Register<ItemSetOption>("ItemSetOption");
    types.Register<ItemSetSelector>("ItemSetSelector");
    app.Resources().AddLoader(".stats", &ProfileStat::LoadStatInfo);
}

}  // namespace corvel
