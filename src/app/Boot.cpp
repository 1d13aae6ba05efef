#include "app/Boot.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "app/AppTypes.h"
#include "app/startup/StartupServices.h"
#include "app/views/AppChatViews.h"
#include "app/views/AppClientViews.h"
#include "app/views/AppContentUpdates.h"
#include "app/views/AppLocalLogin.h"
#include "app/views/AppQuestViews.h"
#include "app/views/AppTutorialViews.h"
#include "app/views/AppWorldViews.h"
#include "app/views/InstanceNames.h"
#include "assets/archives/AssetManager.h"
#include "assets/archives/AssetManagerUtil.h"
#include "assets/avatars/AvatarTypes.h"
#include "assets/content/TutorialAssets.h"
#include "assets/loading/AssetDownloadProgress.h"
#include "battle/BattleTypes.h"
#include "battle/raid/RaidBattleController.h"
#include "battle_view/BattleViewTypes.h"
#include "client/ClientTypes.h"
#include "client/ClientViews.h"
#include "client/Windows.h"
#include "client/platform/PlatformLogin.h"
#include "client/platform/PlayerPlatform.h"
#include "client/root/AppInfo.h"
#include "client/root/Corvel2.h"
#include "client/server/ServerConnectionFlow.h"
#include "data/DataTypes.h"
#include "engine/archive/DownloadCache.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/ResourceStore.h"
#include "engine/text/RichText.h"
#include "quests/QuestTypes.h"
#include "quests/QuestViews.h"
#include "quests/daily/DailyLogin.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/ScreenTypes.h"
#include "screens/world/settings/SupportWindow.h"
#include "shop/ShopCalendar.h"
#include "shop/ShopPackages.h"
#include "shop/ShopTypes.h"
#include "shop/purchase/StorePurchases.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatViews.h"
#include "social/guild/GuildTypes.h"
#include "social/guild/mail/MailCache.h"
#include "ui/UIManager.h"
#include "ui/UITypes.h"
#include "ui/audio/AudioTypes.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/theme/Theme.h"
#include "world/WorldTypes.h"
#include "world/WorldViews.h"
#include "world/maps/MapUtil.h"

namespace corvel {

namespace {

constexpr std::string_view UI_ROOT = "Prefab/UI/Root";
constexpr std::string_view CONSOLE = "Prefab/UI/Console";

std::string ReadConfigFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the configuration file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ChoosePlatform(const std::optional<std::string>& name) {
    if (!name) {
        PlayerPlatform::SetRequested(std::nullopt);
        return;
    }
    const auto platform = PlayerPlatform::Parse(*name);
    if (!platform || *platform == Platform::None)
        throw std::runtime_error("there is no platform \"" + *name + "\"");
    PlayerPlatform::SetRequested(platform);
}

/// Archives come from the installed package when it holds them, else from the content server; the
/// downloads are kept in the data folder and shown on the loading screen's bar.
void WireArchives(engine::Application& app, engine::PlatformServices& services) {
    app.AddSystem(std::make_shared<engine::DownloadCache>(services.folders->cache, *services.http));
    const auto& roots = app.Resources().Roots();
    AssetManagerUtil::Configure({Corvel2::Instance().appInfo().contentURL,
                                 // The built package, with the packed archives, is the last place searched.
                                 roots.empty() ? std::filesystem::path() : roots.back(),
                                 RuntimePlatform::LinuxPlayer});
    AssetDownloadProgress::AnnounceDownloadsOf(*AssetManager::Instance());
}

/// A link that no browser could open is shown to the player, and put on the clipboard, to open by hand.
void ShowAddressesNoBrowserOpened(engine::Application& app, engine::PlatformServices& services) {
    services.urls->OnCannotOpen.Add([&app](const std::string& url) {
        app.Service<engine::Clipboard>().Set(url);
        MessageBoxUIAsset::ShowInScene(
            "Open in a browser",
            fmt::format(
                "No web browser could be opened. Open this address in one; it is on the clipboard too:\n{}",
                engine::RichText::Escape(url)),
            "OK", std::nullopt);
    });
}

/// Entering the game leads home, or to the guild scene for a guild member.
/// The lasting interface (its canvas, the UI manager and the toasts) and the console outlive every scene.
void BringUpInterface(engine::Application& app) {
    auto root = app.Resources().Template(std::string(UI_ROOT));
    if (!root) throw std::runtime_error("the package has no interface root " + std::string(UI_ROOT));
    engine::Instantiate(*root, nullptr);
    UIManager::Initialize();
    // The testers' console, over every scene and every other canvas.
    if (auto console = app.Resources().Template(std::string(CONSOLE)))
        app.KeepAcrossLoads(*engine::Instantiate(*console, nullptr));
}

/// The shop's and the mail's timers, and the store that sells the packages the codex names.
void WireShopAndMail() {
    auto& services = StartupServices::Current();
    services.initializeShopTimer = [] { ShopTimer::Initialize(); };
    services.initializeMailTimer = [] { MailTimer::Initialize(); };
    services.storeProductIDs = [] { return GetIAPProductIDs(); };
    services.setupStore = [](const std::vector<std::string>& productIDs) {
        IAPController::Instance()->SetupStore(productIDs);
    };
}

/// The daily rewards: asked for on entering the game, after the guided tutorial when it is still to
/// play, and again at each server midnight by their timer.
void WireDailyLogin() {
    auto& services = StartupServices::Current();
    services.initializeDailyLoginTimer = [] { DailyLoginTimer::Initialize(); };
    services.openDailyLoginWindow = [] {
        if (auto* controller = DailyLoginController::Instance()) controller->OpenDailyLoginWindow();
    };
    services.openDailyLoginWindowAfterTutorial = [] {
        if (auto* controller = DailyLoginController::Instance())
            controller->OpenDailyLoginWindowAfterTutorial();
    };
}

/// A character still in the guided tutorial plays its next step on entering the game, instead of going
/// home; the tutorial's end then connects chat and asks for the daily rewards.
void WireGuidedTutorial() {
    auto& services = StartupServices::Current();
    services.guidedTutorialComplete = [] {
        auto* tutorial = TutorialController::Instance();
        return !tutorial || tutorial->GuidedTutorial().IsComplete();
    };
    services.preloadGuidedTutorial = [] { return TutorialAssets::PreloadIfNeeded(); };
    services.startGuidedTutorial = [](std::function<void()> onComplete) {
        TutorialController::Instance()->GuidedTutorial().TryAndStart(std::move(onComplete));
    };
}

/// A battle scene that must be left leads to the home town.
class HomeBattleNavigation final : public BattleNavigation {
public:
    void GoHome() override { HomeUtil::GoHome(); }
};

/// What the battle, chat, quest and tutorial rules ask to be shown.
void InstallRuleViews(engine::Application& app) {
    BattleNavigation::Install(app, std::make_shared<HomeBattleNavigation>());
    ChatViews::Install(app, std::make_shared<AppChatViews>());
    QuestViews::Install(app, std::make_shared<AppQuestViews>());
    TutorialViews::Install(app, std::make_shared<AppTutorialViews>());
}

}  // namespace

void RegisterGameTypes(engine::Application& app) {
    RegisterDataTypes(app);
    RegisterClientTypes(app);
    RegisterGuildTypes(app);
    RegisterShopTypes(app);
    RegisterBattleTypes(app);
    RegisterWorldTypes(app);
    RegisterQuestTypes(app);
    RegisterUITypes(app);
    RegisterAudioTypes(app);
    RegisterAvatarTypes(app);
    RegisterBattleViewTypes(app);
    RegisterScreenTypes(app);
    RegisterAppTypes(app);
}

void Boot(engine::Application& app, const BootOptions& options) {
    engine::Log::SetVerbose(options.verbose);
    ChoosePlatform(options.platform);
    if (options.config)
        app.Resources().AddText(std::string(AppInfo::RESOURCE), ReadConfigFile(*options.config));
    auto& services = engine::PlatformServices::Install(app, options.dataDir);

    RegisterGameTypes(app);
    Theme::Apply(app);
    ClientViews::Install(app, std::make_shared<AppClientViews>());
    StartupServices::Current().connectChat = [] { ChatController::Instance().Connect(); };
    AppWorldViews::Install(app);
    AppContentUpdates::Install(app);
    WireShopAndMail();
    WireDailyLogin();
    WireGuidedTutorial();
    InstallRuleViews(app);
    InstanceNameLookup::Current() = InstanceNames::Lookup;
    IdentityServices::Current().localLogin = std::make_shared<AppLocalLogin>();
    MessageBoxUIAsset::SetSupportWindowOpener([] { SupportWindowUIAsset::CreateAndShowAsError(); });
    Windows::SetNotOfferedView(
        app, [](const std::string& text) { MessageBoxUIAsset::ShowAsNotYetImplemented(text); });
    WireArchives(app, services);
    ShowAddressesNoBrowserOpened(app, services);

    BringUpInterface(app);
    app.LoadScene("Startup", engine::Application::LoadMode::Single);
}

}  // namespace corvel
