#include "app/AppTypes.h"

#include "app/startup/AutoStart.h"
#include "app/startup/ControlScheme.h"
#include "app/startup/SingletonInitalizer.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "screens/battle/BattleVictoryWindow.h"
#include "screens/character/CharacterScreenTypes.h"
#include "screens/items/ItemScreenTypes.h"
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

namespace corvel {

void RegisterAppTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<AutoStart>("AutoStart");
    types.Register<SingletonInitalizer>("SingletonInitalizer");
    types.Register<BaseControlScheme>("BaseControlScheme");
    types.Register<IosControlScheme>("IosControlScheme");
    types.Register<AndroidControlScheme>("AndroidControlScheme");
    types.Register<LandingPage>("LandingPage");
    RegisterWorldScreenTypes(app);
    RegisterCharacterScreenTypes(app);
    RegisterItemScreenTypes(app);
    RegisterBattleScreenTypes(app);
    types.Register<LocalLogin>("LocalLogin");
    types.Register<SettingsWindow>("SettingsWindow");
    types.Register<AgreementWindow>("AgreementWindow");
    types.Register<SupportWindow>("SupportWindow");
    types.Register<GraphicsSettingsWindow>("GraphicsSettingsWindow");
    types.Register<CreateLogin>("CreateLogin");
    types.Register<CurrencyBar>("CurrencyBar");
    types.Register<CurrencyBarTile>("CurrencyBarTile");
    types.Register<CurrencyBarSpawner>("CurrencyBarSpawner");
    types.Register<PlayerNavBar>("PlayerNavBar");
    types.Register<PlayerNavBarSpawner>("PlayerNavBarSpawner");
    types.Register<MainNavigation>("MainNavigation");
}

}  // namespace corvel
