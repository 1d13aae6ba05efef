/*
 * Fills the app's type registry with the screens' components and connects the battle code to the
 * ally windows. RegisterScreenTypes is the entry point: it calls the registration functions of the
 * screen groups and registers the remaining types itself. RegisterAllyWindowTypes also installs
 * two openers, one under the victory window's key and one in BattleScene, so that a caller can
 * open the window without naming its class.
 */
#include "screens/ScreenTypes.h"

#include "battle/fighters/AllyFighter.h"
#include "battle_view/hud/FighterStatePanels.h"
#include "battle_view/hud/HealthBar.h"
#include "battle_view/hud/ProfileAbilityTile.h"
#include "battle_view/scene/BattleScene.h"
#include "client/Windows.h"
#include "engine/core/Application.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/text/Text.h"
#include "screens/allies/AllyScreenTypes.h"
#include "screens/battle/AllyWindows.h"
#include "screens/battle/BattleVictoryWindow.h"
#include "screens/character/CharacterScreenTypes.h"
#include "screens/chat/ChatPlayerScreenTypes.h"
#include "screens/chat/ChatScreenTypes.h"
#include "screens/consumables/ConsumableScreenTypes.h"
#include "screens/daily/DailyLoginWindow.h"
#include "screens/formations/FormationScreenTypes.h"
#include "screens/guild/GuildListWindow.h"
#include "screens/instances/InstancesWindow.h"
#include "screens/items/ItemScreenTypes.h"
#include "screens/mail/MailWindows.h"
#include "screens/quests/QuestScreenTypes.h"
#include "screens/raid/RaidScreenTypes.h"
#include "screens/shop/ShopScreenTypes.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/shop/currency/CurrencyBarTile.h"
#include "screens/world/WorldScreenTypes.h"
#include "screens/world/navigation/MainNavigation.h"
#include "screens/world/navigation/PlayerNavBar.h"
#include "screens/world/start/CreateLogin.h"
#include "screens/world/start/LandingPage.h"
#include "screens/world/start/LocalLogin.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"
#include "world/WorldWindows.h"

namespace corvel {

namespace {

void RegisterAllyWindowTypes(engine::Application& app) {
    RegisterWindow<BattleAllyWindow>(app);
    RegisterWindow<AllyDefeat>(app);
    // The function's parameters must match what is passed under WorldWindows::VICTORY: the
    // instance, its results, an optional percentage and the action to run on closing.
    RegisterWindow<AllyVictoryWindow>(app, WorldWindows::VICTORY,
                                      [](InstanceRef instance, InstanceCompletionResults results,
                                         std::optional<float> percentage, std::function<void()> onClose) {
                                          auto window = AllyVictoryWindowAsset::CreateAndShowInScene(
                                              instance, results, percentage);
                                          // onClose may be empty, and calling an empty
                                          // std::function throws, so only a filled one is
                                          // attached. The lambda holds its own copy because the
                                          // window can close long after this function has
                                          // returned.
                                          if (onClose) window->OnClose.Add([onClose] { onClose(); });
                                      });
    // This opener goes to BattleScene directly instead of through a window key, and it shows the
    // window in the battle, not in the scene as the victory window is.
    BattleScene::SetAllyWindow([](std::shared_ptr<AllyFighter> ally) {
        BattleAllyWindowAsset::CreateAndShowInBattle(std::move(ally));
    });
}

}  // namespace

void RegisterScreenTypes(engine::Application& app) {
    // A reference to the app's own registry, so the direct registrations below land in the app and
    // not in a copy.
    auto& types = app.Types();
    types.Register<LandingPage>();
    types.Register<LocalLogin>();
    types.Register<CreateLogin>();
    RegisterWorldScreenTypes(app);
    RegisterCharacterScreenTypes(app);
    RegisterAllyScreenTypes(app);
    RegisterItemScreenTypes(app);
    RegisterBattleScreenTypes(app);
    RegisterAllyWindowTypes(app);
    RegisterQuestScreenTypes(app);
    RegisterDailyLoginScreenTypes(app);
    RegisterMailScreenTypes(app);
    RegisterFormationScreenTypes(app);
    RegisterShopScreenTypes(app);
    RegisterConsumableScreenTypes(app);
    RegisterGuildScreenTypes(app);
    RegisterInstanceWindowTypes(app);
    RegisterChatScreenTypes(app);
    RegisterRaidScreenTypes(app);
    RegisterChatPlayerScreenTypes(app);
    // A bar and its spawner are separate component types, so registering one does not cover the
    // other.
    types.Register<CurrencyBar>();
    types.Register<CurrencyBarTile>();
    types.Register<CurrencyBarSpawner>();
    types.Register<PlayerNavBar>();
    types.Register<PlayerNavBarSpawner>();
    types.Register<MainNavigation>();
}

}  // namespace corvel
