#pragma once

#include "client/platform/PlatformLogin.h"

namespace corvel {

/// The local log-in shown as its own screen; the typed name and password go to the platform log-in.
class AppLocalLogin final : public LocalLoginScreen {
public:
    void Show(const std::string& username, const std::string& password,
              std::function<void(std::string, std::string)> onLogin) override;
};

}  // namespace corvel
