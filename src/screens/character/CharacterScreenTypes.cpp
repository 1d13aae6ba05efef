
/*
 * Makes the character screens known to the application in one straight pass: plain components go
 * into its type registry, windows go through RegisterWindow, and the stat tables get a resource
 * loader. Two screen names, PLAYER_PROFILE and PLAYER_EQUIPMENT, also get a function that opens
 * the profile window, each on its own tab. Everything is handed to the app passed in, and the
 * function keeps no state of its own.
 */
#include "screens/character/CharacterScreenTypes.h"
#include "assets/avatars/PlayerProfileDisplay.h"
#include "client/Windows.h"
#include "engine/core/Application.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/controls/Toggle.h"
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
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/Tabs.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

void RegisterCharacterScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<ProfileStat>();
    types.Register<APEStatsTile>();
    types.Register<ProfileStatLayout>();
    RegisterWindow<StatDescriptionWindow>(app);
    types.Register<EquippableTile>();
    RegisterWindow<EquipmentSelectionWindow>(app);
    types.Register<EquipmentSlotButton>();
    types.Register<ProfileEquipmentContent>();
    types.Register<PlayerProfileEquipmentContent>();
    types.Register<ItemSetOption>();
    RegisterWindow<ItemSetSelector>(app);
    // The screen name is tied to a function that shows the window on its Info tab. The function
    // captures nothing, so it can be kept and called at any later time without holding on to an
    // object.
    RegisterWindow<PlayerProfileWindow>(app, ScreenWindows::PLAYER_PROFILE, [] {
        PlayerProfileWindowAsset::CreateAndShowInScene(PlayerProfileTab::Info);
    });
    // The same window, opened on its equipment tab.
    Windows::Register(app, ScreenWindows::PLAYER_EQUIPMENT,
                      [] { PlayerProfileWindowAsset::CreateAndShowInScene(PlayerProfileTab::Equipment); });
    types.Register<PlayerProfileInfo>();
    RegisterWindow<PlayerProfileAllStats>(app);
    RegisterWindow<PlayerProfileAchievements>(app);
    RegisterWindow<PlayerProfileBonuses>(app);
    RegisterWindow<StatPointDistributor>(app);
    // Registered as a plain component, unlike the StatPointDistributor window just above.
    types.Register<StatPointDistributorIndividualStat>();
    RegisterWindow<CustomizeAppearanceWindow>(app);
    types.Register<ColorSelectItem>();
    // Resources ending in .stats are read by ProfileStat::LoadStatInfo, which is passed without an
    // object: no ProfileStat has to exist for a table to load.
    app.Resources().AddLoader(".stats", &ProfileStat::LoadStatInfo);
}

}  // namespace corvel
