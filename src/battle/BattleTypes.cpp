/*
 * Registers the raid battle component with the application's type registry and the
 * incomplete-battle check with the server response handler.
 */
#include "battle/BattleTypes.h"

#include "battle/raid/RaidBattleController.h"
#include "battle/requests/BattleRequests.h"
#include "client/requests/RequestConstants.h"
#include "client/server/ServerResponseHandler.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel {

void RegisterBattleTypes(engine::Application& app) {
    app.Types().Register<RaidBattleController>();
    // A factory is registered rather than an instance, so each invocation makes a fresh request.
    ServerResponseHandler::RegisterStartRequest(std::string(RequestConstants::CHECK_INCOMPLETE_BATTLE), [] {
        return std::make_shared<CheckIncompleteBattleRequest>();
    });
}

}  // namespace corvel
