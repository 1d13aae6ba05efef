#include "battle/BattleTypes.h"

#include "battle/requests/BattleRequests.h"
#include "client/requests/RequestConstants.h"
#include "client/server/ServerResponseHandler.h"

namespace corvel {

void RegisterBattleTypes(engine::Application&) {
    ServerResponseHandler::RegisterStartRequest(std::string(RequestConstants::CHECK_INCOMPLETE_BATTLE), [] {
        return std::make_shared<CheckIncompleteBattleRequest>();
    });
}

}  // namespace corvel
