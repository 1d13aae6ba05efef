/*
 * Makes the raid screens known to the application in one function. Window roots go through
 * RegisterWindow, while components that live inside a window or scene go straight to the type
 * registry.
 */
#include "screens/raid/RaidScreenTypes.h"

#include "battle/raid/RaidAbility.h"
#include "battle/raid/RaidBattleController.h"
#include "battle_view/assets/RaidAssetCollection.h"
#include "battle_view/hud/AbilityButtonGroup.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/items/RewardTile.h"
#include "screens/raid/RaidBattleScene.h"
#include "screens/raid/RaidListWindow.h"
#include "screens/raid/RaidLootTiersWindow.h"
#include "screens/raid/RaidUI.h"
#include "screens/world/instance/LootViewController.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "world/WorldWindows.h"

namespace corvel {

void RegisterRaidScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    RegisterWindow<RaidListWindow>(app, ScreenWindows::RAID_LIST);
    types.Register<RaidListing>();
    // Registered without a window name, unlike the list and the battle: callers open it through
    // its asset class, as RaidUI does with LoadLootTiers.
    RegisterWindow<RaidLootTiers>(app);
    types.Register<LootTierTile>();
    // The battle is registered with a loader of its own, because opening it takes two player
    // records. Both shared pointers are moved on to RaidBattleScene::Load, so the lambda keeps no
    // share of them.
    RegisterWindow<RaidSceneController>(app, WorldWindows::RAID_BATTLE,
                                        [](std::shared_ptr<const RaidPlayerData> player,
                                           std::shared_ptr<const FirstTimeRaidPlayerData> firstTime) {
                                            RaidBattleScene::Load(std::move(player), std::move(firstTime));
                                        });
    types.Register<RaidUI>();
}

}  // namespace corvel
