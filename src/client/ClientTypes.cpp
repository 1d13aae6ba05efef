#include "client/ClientTypes.h"

#include "client/ClientViews.h"

#include "client/requests/ItemRequests.h"
#include "client/requests/RequestConstants.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerResponseHandler.h"
#include "client/tracking/TrackingController.h"
#include "data/inventory/Inventory.h"

namespace corvel {

namespace {

/// Asks the game server to turn the experience the player holds into levels; nothing while the client has
/// no session.
class ServerExperienceSpender final : public ExperienceSpender {
public:
    void SpendGainedExperience() override {
        auto* server = Server::Instance();
        if (!server || !server->IsLoggedIn()) return;
        auto request = std::make_shared<ApplyGainedExperiencePointsRequest>();
        request->OnCharacterLevelUp.Add(
            [](std::int32_t levelsGained) { ClientViews::Current().ShowLevelUpWindow(levelsGained); });
        server->SendRequest(request);
    }
};

void MakeClientParts(Corvel2& root) {
    root.inventory().SetExperienceSpender(std::make_shared<ServerExperienceSpender>());
}

}  // namespace

void RegisterClientTypes(engine::Application&) {
    Corvel2::AddPartMaker(&MakeClientParts);
    ServerResponseHandler::RegisterStartRequest(std::string(RequestConstants::GET_TRACKING_INFO),
                                                [] { return std::make_shared<GetTrackingInfoRequest>(); });
}

}  // namespace corvel
