#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/platform/LoginConfig.h"
#include "engine/core/Event.h"
#include "foundation/scene/Singleton.h"

namespace corvel {

/// The mobile games-platform account. This build has no games platform, so its stand-in never signs
/// anybody in and says so at once.
class GamesPlatformSignIn {
public:
    virtual ~GamesPlatformSignIn() = default;
    virtual void Activate() {}
    /// Calls back once the sign-in has ended, successfully or not.
    virtual void Authenticate(std::function<void(bool)> callback) { callback(false); }
    virtual bool IsAuthenticated() const { return false; }
    virtual std::string LocalUserID() const { return {}; }
};

/// The local log-in screen of desktop and local builds, which the app shows. OnLogin gets the typed user
/// name and password, trimmed.
class LocalLoginScreen {
public:
    virtual ~LocalLoginScreen() = default;
    virtual void Show(const std::string& username, const std::string& password,
                      std::function<void(std::string, std::string)> onLogin) = 0;
};

/// The platform services a log-in may use; the app installs what it has.
struct IdentityServices {
    std::shared_ptr<GamesPlatformSignIn> gamesPlatform = std::make_shared<GamesPlatformSignIn>();
    std::shared_ptr<LocalLoginScreen> localLogin;

    static IdentityServices& Current();
};

/// How the player of this platform is identified: it finds a LoginConfig, at once or after the player or
/// a launcher has answered. The start-up waits until IsDone.
class PlatformLogin {
public:
    virtual ~PlatformLogin() = default;
    virtual bool IsDone() const = 0;
    const std::optional<corvel::LoginConfig>& LoginConfig() const { return loginConfig; }

protected:
    /// The stored account; without one the id of this install, which is then stored too.
    void CreateDefaultLogin();

    std::optional<corvel::LoginConfig> loginConfig;
};

class PlatformMobileLogin : public PlatformLogin, public std::enable_shared_from_this<PlatformMobileLogin> {
public:
    bool IsDone() const override { return isDone; }

protected:
    void SignIn(bool activate);

private:
    bool isDone = false;
};

/// Android: the games-platform account, else the default log-in.
class PlatformAndroid final : public PlatformMobileLogin {
public:
    static std::shared_ptr<PlatformAndroid> Create();
};

/// iOS: as Android, without activating the client first.
class PlatformiOS final : public PlatformMobileLogin {
public:
    static std::shared_ptr<PlatformiOS> Create();
};

/// Desktop and local builds: the stored account when it has a name and a digest, else the local log-in
/// screen.
class PlatformLocal final : public PlatformLogin, public std::enable_shared_from_this<PlatformLocal> {
public:
    static std::shared_ptr<PlatformLocal> Create();
    bool IsDone() const override { return isDone; }

private:
    void OnLogin(std::string username, std::string password);
    bool isDone = false;
};

/// Reports the publisher launcher's account. Nothing in this build talks to a launcher, so nothing raises
/// these.
class SpindrelMonitor final : public Singleton<SpindrelMonitor> {
public:
    engine::Event<std::int64_t> OnUserIDChanged;
    engine::Event<const std::string&> OnAuthTokenChanged;
};

/// The launcher: "S:" and its user id, with its token as the password; never stored.
class PlatformSpindrel final : public PlatformLogin, public std::enable_shared_from_this<PlatformSpindrel> {
public:
    static std::shared_ptr<PlatformSpindrel> Create();
    bool IsDone() const override { return isDone; }

private:
    void OnUserIDChanged(std::int64_t id);
    void OnAuthTokenChanged(const std::string& token);
    void CompleteWhenBothKnown();

    std::string userID;
    std::string authToken;
    bool isDone = false;
};

/// Every other platform: the default log-in, at once.
class PlatformDefault final : public PlatformLogin {
public:
    PlatformDefault() { CreateDefaultLogin(); }
    bool IsDone() const override { return true; }
};

struct LoginFactory {
    /// A new log-in for PlayerPlatform::Current.
    static std::shared_ptr<PlatformLogin> GetLogin();
};

}  // namespace corvel
