#include "screens/allies/AllyScreenTypes.h"

#include "battle_view/hud/FighterIcons.h"
#include "battle_view/hud/ProfileAbilityTile.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/allies/AllyExperienceWindow.h"
#include "screens/allies/AllyIcon.h"
#include "screens/allies/AllyItemInfoWindow.h"
#include "screens/allies/AllyProfilePanels.h"
#include "screens/allies/AllyProfileWindow.h"
#include "screens/allies/AllySelectWindow.h"
#include "screens/character/equipment/ProfileEquipmentContent.h"
#include "screens/character/stats/APEStatsTile.h"
#include "screens/items/ItemTile.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

void RegisterAllyScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<AllyIcon>();
    types.Register<AllyTile>();
    types.Register<UnknownAllyTile>();
    types.Register<AllyPortrait>();
    types.Register<AllyItemInfoGrid>();
    types.Register<AllyItemInfoContent>();
    types.Register<AllyExperienceTile>();
    types.Register<ProfileInfoContent>();
    types.Register<RankAbilityUpgradeContent>();
    types.Register<ProfileShardRankContent>();
    types.Register<ProfileTrainingRankContent>();
    RegisterWindow<AllySelectWindow>(app, ScreenWindows::ALLY_ROSTER);
    RegisterWindow<AllyItemInfoWindow>(app, ScreenWindows::ALLY_ITEM_INFO);
    RegisterWindow<AllyStatsWindow>(app);
    RegisterWindow<AllyStory>(app);
    RegisterWindow<AllyExperienceWindow>(app);
    RegisterWindow<AllyProfileWindow>(app);
}

}  // namespace corvel
