
#include "screens/character/CharacterScreenTypes.h"
#include "client/Windows.h"
#include "engine/core/Application.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/character/customize/ColorSelectItem.h"
#include "screens/character/customize/CustomizeAppearanceWindow.h"
#include "screens/character/equipment/EquipmentSelectionWindow.h"
#include "screens/character/equipment/EquipmentSlotButton.h"
#include "screens/character/equipment/ItemSetSelector.h"
#include "screens/character/equipment/ProfileEquipmentContent.h"
#include "screens/character/profile/PlayerProfileInfo.h"
#include "screens/character/profile/PlayerProfileSubWindows.h"
#include "screens/character/profile/PlayerProfileWindow.h"
#include "screens/character/profile/StatPointDistributor.h"
#include "screens/character/stats/APEStatsTile.h"
#include "screens/character/stats/ProfileStat.h"
#include "screens/character/stats/ProfileStatLayout.h"
#include "screens/items/EquipmentItemInfoWindow.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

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
    types.Register<PlayerProfileWindow>("PlayerProfileWindow");
    types.Register<PlayerProfileInfo>("PlayerProfileInfo");
    types.Register<PlayerProfileAllStats>("PlayerProfileAllStats");
    types.Register<PlayerProfileAchievements>("PlayerProfileAchievements");
    types.Register<PlayerProfileBonuses>("PlayerProfileBonuses");
    types.Register<StatPointDistributor>("StatPointDistributor");
    types.Register<StatPointDistributorIndividualStat>("StatPointDistributorIndividualStat");
    types.Register<CustomizeAppearanceWindow>("CustomizeAppearanceWindow");
    types.Register<ColorSelectItem>("ColorSelectItem");
    app.Resources().AddLoader(".stats", &ProfileStat::LoadStatInfo);
    Windows::Register(app, ScreenWindows::PLAYER_PROFILE,
                      [] { PlayerProfileWindowAsset::CreateAndShowInScene(PlayerProfileTab::Info); });
    Windows::Register(app, ScreenWindows::PLAYER_EQUIPMENT,
                      [] { PlayerProfileWindowAsset::CreateAndShowInScene(PlayerProfileTab::Equipment); });
}

}  // namespace corvel
