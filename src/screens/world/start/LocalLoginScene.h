#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/assets/GameScene.h"

namespace corvel {

/// The screen of the log-in form on platforms where the player types a name and a password. It holds
/// the values to fill the form with only for the form; what the form sends goes to OnLogin.
class LocalLoginScene final : public GameScene {
public:
    static constexpr const char* SCENE = "LocalLogin";

    LocalLoginScene(std::string username, std::string password);

    /// Builds the screen, loads it and returns it, so that the caller can add its OnLogin handler.
    static std::shared_ptr<LocalLoginScene> Show(std::string username, std::string password);

    /// From the account form, back to the log-in form; from the log-in form there is no screen to go
    /// back to, and nothing happens.
    void Back() override;

    const std::string& Username() const { return username; }
    const std::string& Password() const { return password; }

    std::function<void(const std::string& userName, const std::string& password)> OnLogin =
        [](const std::string&, const std::string&) {};

private:
    std::string username;
    std::string password;
};

}  // namespace corvel
