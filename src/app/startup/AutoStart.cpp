/*
 * Takes the player from launch into the game. Awake chooses the platform and control scheme; Start
 * then shows the landing page and sets off LoginFlow, a coroutine that fetches manifest, login and
 * navigation, checks the version, connects to the server and enters the first scene. The object
 * can be destroyed while the coroutine waits, so the flow asks IsDestroyed after its long waits.
 * LoadLevel reaches the game's other parts only through the hooks in StartupServices, which Boot
 * fills beforehand. At its end the flow disposes of its own node, and OnDestroy takes the landing
 * page with it.
 */
#include "app/startup/AutoStart.h"

#include "app/startup/ControlScheme.h"
#include "app/startup/StartupServices.h"
#include "assets/archives/AssetManager.h"
#include "assets/content/SystemAssets.h"
#include "client/platform/PlatformLogin.h"
#include "client/platform/PlayerPlatform.h"
#include "client/root/Corvel2.h"
#include "client/root/VersionCheck.h"
#include "client/server/Server.h"
#include "client/server/ServerConnectionFlow.h"
#include "client/tracking/TrackingController.h"
#include "data/PlayerState.h"
#include "data/character/Character.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "foundation/async/AsyncUtil.h"
#include "foundation/scene/SceneExtensions.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/world/navigation/PlayerNavBar.h"
#include "screens/world/start/LandingPage.h"
#include "ui/UIManager.h"
#include "ui/loading/ResourceCache.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel {

// One set of hooks belongs to the running application, so what Boot stores here is what LoadLevel
// later reads.
StartupServices& StartupServices::Current() {
    return engine::Application::Current().Service<StartupServices>();
}

void AutoStart::Describe(engine::Fields& fields) {
    fields("landingPageTemplate", landingPageTemplate);
    fields("autoConnect", autoConnect);
    fields("autoLoadLevel", autoLoadLevel);
}

// A std::logic_error from Setup is taken as the sign that the platform is already set up, and the
// rest is skipped. Other exceptions pass through.
void AutoStart::Awake() {
    try {
        PlayerPlatform::Setup();
    } catch (const std::logic_error& refused) {
        // A second start-up in one run: the scheme and analytics of the first stay.
        engine::Log::Info("{}", refused.what());
        return;
    }
    ControlScheme::SetupControlScheme();
    if (auto* tracking = TrackingController::Instance()) tracking->Init();
}

// The landing page comes first so that LoginFlow has somewhere to show its status. The old
// manifest and bundles are dropped before the flow asks for new ones, which matters when start-up
// runs a second time.
void AutoStart::Start() {
    if (landingPageTemplate) ShowLandingPage();
    if (auto* assets = AssetManager::Instance()) {
        assets->SetAssetBundleManifest(nullptr);
        assets->UnloadBundles(true);
    }
    AsyncUtil::RunAsynchronously(LoginFlow());
}

// Needs landingPageTemplate to be set; Start checks it.
void AutoStart::ShowLandingPage() {
    // Beneath everything the interface shows, so that the log-in screen, the loading screen and the
    // error boxes come over it.
    engine::Node* interface = UIManager::InstanceExists() ? &UIManager::Instance()->Owner() : nullptr;
    landingPage = &engine::Instantiate(*landingPageTemplate, interface);
    landingPage->Owner().SetAsFirstSibling();
}

// The shared instance is cleared only while it is still this start's flow, since a later start may
// have put its own there. The landing page may hang beneath the interface, which outlives scenes,
// so it would stay on screen if it were not disposed of here.
void AutoStart::OnDestroy() {
    if (serverConnection) {
        if (ServerConnectionFlow::InstanceExists() &&
            ServerConnectionFlow::Instance() == serverConnection.get())
            ServerConnectionFlow::ClearInstance();
    }
    if (landingPage) SceneObjectExtensions::Dispose(landingPage->Owner());
}

// Does nothing without a landing page, so LoginFlow can report each step unconditionally.
void AutoStart::UpdateStatus(const std::string& status) {
    if (landingPage) landingPage->UpdateStatus(status);
}

engine::Task<> AutoStart::LoginFlow() {
    // The version list and the game server's address are read only at their steps, but asked for with
    // the manifest: no answer depends on another, and the steps between can then run while they travel.
    // The log-in still goes out only once the address has come.
    auto versionCheck = std::make_shared<VersionCheck>();
    versionCheck->Prefetch();
    if (autoConnect && !connected)
        if (auto* server = Server::Instance(); server && !server->IsLoggedIn())
            server->PrefetchConfiguration();
    co_await AsyncUtil::AsAsyncRoutineTask(GetAssetManifest());
    UpdateStatus("Getting login info...");
    co_await AsyncUtil::AsAsyncRoutineTask(GetLoginInfo());
    UpdateStatus("Loading assets...");
    // With no names given this loads nothing new and only waits for bundles already on their way.
    co_await AsyncUtil::AsAsyncRoutineTask(PreloadAssetBundlesRoutine({}));
    UpdateStatus("Loading UI...");
    co_await LoadNavigation();
    UpdateStatus("Checking version...");
    co_await versionCheck->DoCheck();
    // Two cases must be told apart. Not valid and not answered means that the server could not be
    // reached, so the player may retry; not valid but answered means that this build is too old,
    // which ends the flow below with the landing page still up.
    while (!versionCheck->IsValid && !versionCheck->answered) {
        // Nothing is known of this build yet: the player asks again once the connection is back.
        co_await AskToCheckAgain();
        if (IsDestroyed()) co_return;
        co_await versionCheck->DoCheck();
    }
    if (!versionCheck->IsValid) {
        MessageBoxUIAsset::ShowAsError("Error", "Please update the newest version of the game.", "OK");
        co_return;
    }
    if (autoConnect && !connected && !serverConnection) {
        UpdateStatus("Logging into server...");
        auto* flow = ServerConnectionFlow::Instance();
        // Holding the flow keeps it alive even after the shared instance is cleared; OnDestroy
        // also compares against this pointer.
        serverConnection = std::static_pointer_cast<ServerConnectionFlow>(flow->shared_from_this());
        // Added before Run, so that the result cannot be announced unheard.
        serverConnection->OnServerConnectionComplete.Add(this, &AutoStart::OnAutoConnect);
        co_await serverConnection->Run();
    }
    if (IsDestroyed()) co_return;
    if (autoLoadLevel) {
        UpdateStatus("Entering game...");
        co_await LoadLevel();
    }
    if (!IsDestroyed()) SceneObjectExtensions::Dispose(Owner());
}

// Waits until the player has dealt with the box. Both OK and closing count as an answer, or a
// closed box would leave the flow waiting forever.
engine::Task<> AutoStart::AskToCheckAgain() {
    auto box = MessageBoxUIAsset::ShowAsError("Error", "The server could not be reached. Please try again.",
                                              "Retry");
    // Shared with the handlers by value, because the box may keep them longer than this coroutine
    // lives.
    auto answered = std::make_shared<bool>(false);
    box->OnOkayEvent.Add([answered] { *answered = true; });
    box->OnClose.Add([answered] { *answered = true; });
    while (!*answered) co_await engine::NextFrame{};
    UpdateStatus("Checking version...");
}

// SystemAssets is initialised only once the manifest request is done.
engine::Routine AutoStart::GetAssetManifest() {
    auto request = AssetManager::Instance()->InitializeManifest();
    while (!request->IsDone()) co_yield engine::NextFrame{};
    SystemAssets::Instance().Init();
}

engine::Routine AutoStart::GetLoginInfo() {
    auto login = LoginFactory::GetLogin();
    while (!login->IsDone()) co_yield engine::NextFrame{};
    Corvel2::Instance().loginConfig = login->LoginConfig();
}

// Every load is requested before the one wait at the end, so the bundles can load side by side.
// NEVER keeps them from expiring.
engine::Routine AutoStart::PreloadAssetBundlesRoutine(std::vector<std::string> bundleNames) {
    auto* assets = AssetManager::Instance();
    for (const auto& name : bundleNames) {
        assets->LoadBundle(name, false);
        assets->SetBundleExpiration(name, AssetManager::NEVER);
    }
    while (assets->IsActivelyLoadingBundles()) co_yield engine::NextFrame{};
}

// Both loads are asked for before either is awaited, so that they can overlap.
engine::Task<> AutoStart::LoadNavigation() {
    auto navigation = PlayerNavBar::LoadAsync();
    auto currency = CurrencyBar::LoadAsync();
    co_await navigation;
    co_await currency;
}

// Only success sets connected. After bad start data nothing is retried; after any other failure
// the start-up is run afresh once the box is gone.
void AutoStart::OnAutoConnect(bool success) {
    // Heard once: a later connection of the same flow is not this start's.
    if (serverConnection)
        serverConnection->OnServerConnectionComplete.Remove(this, &AutoStart::OnAutoConnect);
    if (!success) {
        // The flow has named the failure in a box. Data that the server cannot send right would only be
        // met again; anything else is tried again once the player has answered the box, and never before.
        if (serverConnection &&
            serverConnection->RunFailure() == ServerConnectionFlow::Failure::BadStartBundle)
            return;
        AsyncUtil::RunAsynchronously(StartAgainOnceAnswered());
        return;
    }
    connected = true;
}

// Looks at the error stack once a frame until it holds no message box, then starts again and
// removes this object, unless it was destroyed in the meantime.
engine::Task<> AutoStart::StartAgainOnceAnswered() {
    const auto boxIsUp = [] {
        // Without a UI manager no box can be up, so the wait ends instead of going on forever.
        if (!UIManager::InstanceExists()) return false;
        for (const auto& window : UIManager::Instance()->ErrorStack())
            if (std::dynamic_pointer_cast<MessageBoxUIAsset>(window)) return true;
        return false;
    };
    while (boxIsUp()) co_await engine::NextFrame{};
    if (IsDestroyed()) co_return;
    Utility::Startup();
    SceneObjectExtensions::Dispose(Owner());
}

// An empty hook means that its step is left out, so each is tested before it is called.
engine::Task<> AutoStart::LoadLevel() {
    ResourceCache::Clear();
    auto& entry = StartupServices::Current();
    if (entry.setupStore)
        entry.setupStore(entry.storeProductIDs ? entry.storeProductIDs() : std::vector<std::string>{});
    if (auto* tracking = TrackingController::Instance()) {
        tracking->SetInfo(Corvel2::Instance().character().ID.value_or(""));
        tracking->StartTracking();
    }
    // With no hook to ask, the tutorial counts as complete. An unfinished tutorial with no hook to
    // start it also takes the way home, so the player is not left without a scene.
    const bool tutorialComplete = !entry.guidedTutorialComplete || entry.guidedTutorialComplete();
    if (tutorialComplete || !entry.startGuidedTutorial) {
        // When the guild hook is set it receives goHome and decides between the two; goHome is
        // called directly only without it.
        auto goHome = entry.goHome;
        if (entry.loadGuildIfInGuild)
            entry.loadGuildIfInGuild(goHome);
        else if (goHome)
            goHome();
        if (entry.connectChat) entry.connectChat();
        if (entry.openDailyLoginWindow) entry.openDailyLoginWindow();
    } else {
        if (entry.preloadGuidedTutorial) co_await entry.preloadGuidedTutorial();
        // Captures nothing and looks the hooks up again, because LoginFlow disposes of this object
        // soon after LoadLevel returns, long before the tutorial need end.
        entry.startGuidedTutorial([] {
            const auto& services = StartupServices::Current();
            if (services.connectChat) services.connectChat();
            if (services.openDailyLoginWindowAfterTutorial) services.openDailyLoginWindowAfterTutorial();
        });
    }
    // Handed to the UI manager for the same reason: the routine has to go on after this object is
    // gone. It gets its own share of the connection.
    UIManager::StartRoutine(DisplayPendingUIResponses(serverConnection));
}

// Waits for a current scene before showing what the connection has held back. The connection is
// null when this start did not open one, and then nothing is shown.
engine::Routine AutoStart::DisplayPendingUIResponses(std::shared_ptr<ServerConnectionFlow> connection) {
    while (!UIManager::Instance()->CurrentScene()) co_yield engine::NextFrame{};
    if (connection) connection->DisplayPendingUIResponses();
}

}  // namespace corvel
