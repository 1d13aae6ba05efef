/*
 * Ties the start bundle's unlocked-territories key to a factory, which makes a fresh request
 * object on each call.
 */
#include "world/WorldTypes.h"

#include "client/server/ServerResponseHandler.h"
#include "world/requests/MapRequests.h"
#include "world/requests/WorldCommands.h"

namespace corvel {

void RegisterWorldTypes(engine::Application&) {
    ServerResponseHandler::RegisterStartRequest(std::string(WorldCommands::TERRITORIES_UNLOCKED), [] {
        return std::make_shared<GetUnlockedTerritoriesRequest>();
    });
}

}  // namespace corvel
