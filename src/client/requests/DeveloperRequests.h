#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/requests/ClientRequestWithResponseHandler.h"

namespace corvel {

/// "srvmaint": switches whether the game server lets players log in. The server checks the right to.
class ServerMaintenanceRequest final : public ClientRequestWithResponseHandler {
public:
    explicit ServerMaintenanceRequest(bool loginEnabled);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(bool loginEnabled);
    engine::Event<> OnServerMaintenance;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override { OnServerMaintenance.Raise(); }
};

/// "dev_0": asks the server to toggle the developer permission of the account logged in.
class ToggleDevPermissionRequest final : public ClientRequestWithResponseHandler {
public:
    ToggleDevPermissionRequest();
    engine::Event<bool, const std::optional<std::string>&> OnPromote;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// Guards for code meant only for the running game; this build is always the running game.
struct RuntimeSafeBuildUtil {
    static constexpr bool IsBuildingPlayer = false;
    static void ThrowIfBuildingPlayer() {}
};

}  // namespace corvel
