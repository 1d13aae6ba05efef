/*
 * Finds the account to log in with, by the means that fits the running platform.
 * LoginFactory::GetLogin picks the class, and the object it returns may still be waiting for a
 * sign-in service, a screen or a launcher. The answer fills loginConfig first and sets isDone
 * last, so whoever polls IsDone finds the account in place. Pending callbacks hold the log-in
 * weakly: once its owner drops it, a late answer does nothing. The platform must be set before
 * GetLogin, since None falls to the default log-in.
 */
#include "client/platform/PlatformLogin.h"

#include "client/platform/PlayerPlatform.h"
#include "client/platform/SaveState.h"
#include "engine/core/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"

namespace corvel {

IdentityServices& IdentityServices::Current() {
    return engine::Application::Current().Service<IdentityServices>();
}

void PlatformLogin::CreateDefaultLogin() {
    loginConfig = LoginConfig::Load();
    if (!loginConfig->Username.empty()) return;
    // The id of this install, random and kept in a file of its own, so that forgetting the stored log-in
    // keeps the account.
    loginConfig->Username = engine::PlatformServices::Of(engine::Application::Current()).device->installId;
    loginConfig->Save();
}

void PlatformMobileLogin::SignIn(bool activate) {
    auto gamesPlatform = IdentityServices::Current().gamesPlatform;
    if (activate) gamesPlatform->Activate();
    // weak_from_this yields a usable pointer only once a shared_ptr owns the object, so SignIn is
    // called from Create and cannot move into a constructor.
    std::weak_ptr<PlatformMobileLogin> weak = weak_from_this();
    gamesPlatform->Authenticate([weak, gamesPlatform](bool) {
        const auto self = weak.lock();
        if (!self) return;
        // The outcome is read from the service, not from the callback's argument. The base service
        // calls back before Authenticate returns, so the log-in can already be done when Create
        // hands it out.
        if (gamesPlatform->IsAuthenticated())
            self->loginConfig = corvel::LoginConfig{gamesPlatform->LocalUserID(), {}};
        else
            self->CreateDefaultLogin();
        self->isDone = true;
    });
}

std::shared_ptr<PlatformAndroid> PlatformAndroid::Create() {
    auto login = std::make_shared<PlatformAndroid>();
    login->SignIn(true);
    return login;
}

std::shared_ptr<PlatformiOS> PlatformiOS::Create() {
    auto login = std::make_shared<PlatformiOS>();
    login->SignIn(false);
    return login;
}

std::shared_ptr<PlatformLocal> PlatformLocal::Create() {
    auto login = std::make_shared<PlatformLocal>();
    login->loginConfig = LoginConfig::Load();
    // Both are needed: "ana" with an empty digest goes on to the screen, with "ana" filled in.
    if (!login->loginConfig->Username.empty() && !login->loginConfig->Password.empty()) {
        login->isDone = true;
        return login;
    }
    auto screen = IdentityServices::Current().localLogin;
    if (!screen) return login;  // Waits, as the player would, until a screen exists.
    std::weak_ptr<PlatformLocal> weak = login;
    // The stored digest is not offered: the screen would send it to be digested again.
    screen->Show(login->loginConfig->Username, {}, [weak](std::string username, std::string password) {
        if (auto self = weak.lock()) self->OnLogin(std::move(username), std::move(password));
    });
    return login;
}

void PlatformLocal::OnLogin(std::string username, std::string password) {
    loginConfig->Username = std::move(username);
    // The digest covers the user name, so the new name has to be in place first.
    loginConfig->HashedPassword(password);
    loginConfig->Save();
    isDone = true;
}

std::shared_ptr<PlatformSpindrel> PlatformSpindrel::Create() {
    auto login = std::make_shared<PlatformSpindrel>();
    auto* monitor = SpindrelMonitor::Instance();
    if (!monitor) return login;
    // Each value is taken once, the first time the monitor tells it.
    const std::weak_ptr<PlatformSpindrel> weak = login;
    monitor->OnUserIDChanged.AddOnce([weak](std::int64_t id) {
        if (const auto live = weak.lock()) live->OnUserIDChanged(id);
    });
    monitor->OnAuthTokenChanged.AddOnce([weak](const std::string& token) {
        if (const auto live = weak.lock()) live->OnAuthTokenChanged(token);
    });
    return login;
}

void PlatformSpindrel::OnUserIDChanged(std::int64_t id) {
    userID = std::to_string(id);
    CompleteWhenBothKnown();
}

void PlatformSpindrel::OnAuthTokenChanged(const std::string& token) {
    authToken = token;
    CompleteWhenBothKnown();
}

// Runs after either event, as they may come in any order. Id 42 first gives "42" and no token yet,
// so nothing happens; token "abc" then completes the log-in as "S:42" with "abc". Id 0 becomes "0"
// and counts as known, while an empty token does not.
void PlatformSpindrel::CompleteWhenBothKnown() {
    if (userID.empty() || authToken.empty()) return;
    loginConfig = corvel::LoginConfig{"S:" + userID, authToken};
    isDone = true;
}

std::shared_ptr<PlatformLogin> LoginFactory::GetLogin() {
    switch (PlayerPlatform::Current()) {
        case Platform::iOS:
            return PlatformiOS::Create();
        case Platform::Android:
            return PlatformAndroid::Create();
        case Platform::Standalone:
        case Platform::Local:
            return PlatformLocal::Create();
        case Platform::Spindrel:
            return PlatformSpindrel::Create();
        default:
            return std::make_shared<PlatformDefault>();
    }
}

}  // namespace corvel
