#include "screens/ScreenTypes.h"

#include "battle/fighters/AllyFighter.h"
#include "battle_view/hud/FighterStatePanels.h"
#include "battle_view/hud/HealthBar.h"
#include "battle_view/hud/ProfileAbilityTile.h"
#include "battle_view/scene/BattleScene.h"
#include "client/Windows.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/allies/AllyScreenTypes.h"
#include "screens/battle/AllyWindows.h"
#include "screens/battle/BattleVictoryWindow.h"
#include "screens/character/CharacterScreenTypes.h"
#include "screens/daily/DailyLoginWindow.h"
#include "screens/items/ItemScreenTypes.h"
#include "screens/mail/MailWindows.h"
#include "screens/quests/QuestScreenTypes.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/shop/currency/CurrencyBarTile.h"
#include "screens/world/WorldScreenTypes.h"
#include "screens/world/navigation/MainNavigation.h"
#include "screens/world/navigation/PlayerNavBar.h"
#include "screens/world/settings/AgreementWindow.h"
#include "screens/world/settings/SettingsWindow.h"
#include "screens/world/settings/SupportWindow.h"
#include "screens/world/start/CreateLogin.h"
#include "screens/world/start/LandingPage.h"
#include "screens/world/start/LocalLogin.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"
#include "world/WorldWindows.h"

namespace corvel {

namespace {

void RegisterAllyWindowTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<BattleAllyWindow>("BattleAllyWindow");
    types.Register<AllyDefeat>("AllyDefeat");
    types.Register<AllyVictoryWindow>("AllyVictoryWindow");
    BattleScene::SetAllyWindow([](std::shared_ptr<AllyFighter> ally) {
        BattleAllyWindowAsset::CreateAndShowInBattle(std::move(ally));
    });
    Windows::Register(app, WorldWindows::VICTORY,
                      [](InstanceRef instance, InstanceCompletionResults results,
                         std::optional<float> percentage, std::function<void()> onClose) {
                          auto window =
                              AllyVictoryWindowAsset::CreateAndShowInScene(instance, results, percentage);
                          if (onClose) window->OnClose.Add([onClose] { onClose(); });
                      });
}

}  // namespace

void RegisterScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<LandingPage>("LandingPage");
    types.Register<LocalLogin>("LocalLogin");
    types.Register<CreateLogin>("CreateLogin");
    RegisterWorldScreenTypes(app);
    RegisterCharacterScreenTypes(app);
    RegisterAllyScreenTypes(app);
    RegisterItemScreenTypes(app);
    RegisterBattleScreenTypes(app);
    RegisterAllyWindowTypes(app);
    RegisterQuestScreenTypes(app);
    RegisterDailyLoginScreenTypes(app);
    RegisterMailScreenTypes(app);
    types.Register<SettingsWindow>("SettingsWindow");
    types.Register<AgreementWindow>("AgreementWindow");
    types.Register<SupportWindow>("SupportWindow");
    types.Register<GraphicsSettingsWindow>("GraphicsSettingsWindow");
    types.Register<CurrencyBar>("CurrencyBar");
    types.Register<CurrencyBarTile>("CurrencyBarTile");
    types.Register<CurrencyBarSpawner>("CurrencyBarSpawner");
    types.Register<PlayerNavBar>("PlayerNavBar");
    types.Register<PlayerNavBarSpawner>("PlayerNavBarSpawner");
    types.Register<MainNavigation>("MainNavigation");
}

}  // namespace corvel
