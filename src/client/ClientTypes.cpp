#include "client/ClientTypes.h"

#include "client/requests/RequestConstants.h"
#include "client/server/ServerResponseHandler.h"
#include "client/tracking/TrackingController.h"

namespace corvel {

void RegisterClientTypes(engine::Application&) {
    ServerResponseHandler::RegisterStartRequest(std::string(RequestConstants::GET_TRACKING_INFO),
                                                [] { return std::make_shared<GetTrackingInfoRequest>(); });
}

}  // namespace corvel
