/*
 * Opens the local log-in scene with the given name and password, and passes what the scene reports
 * to the caller's callback if there is one.
 */
#include "app/views/AppLocalLogin.h"

#include "screens/world/start/LocalLoginScene.h"

namespace corvel {

void AppLocalLogin::Show(const std::string& username, const std::string& password,
                         std::function<void(std::string, std::string)> onLogin) {
    auto scene = LocalLoginScene::Show(username, password);
    scene->OnLogin = [onLogin = std::move(onLogin)](const std::string& name, const std::string& secret) {
        if (onLogin) onLogin(name, secret);
    };
}

}  // namespace corvel
