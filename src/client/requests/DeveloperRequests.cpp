/*
 * Builds two developer commands and reports their answers through events: one carries a flag, the
 * other has no parameters.
 */
#include "client/requests/DeveloperRequests.h"

#include "client/requests/ParameterConstants.h"
#include "client/requests/RequestConstants.h"
#include "foundation/binary/VarnObject.h"

namespace corvel {

ServerMaintenanceRequest::ServerMaintenanceRequest(bool loginEnabled)
    : ClientRequestWithResponseHandler(std::string(RequestConstants::SERVER_MAINTENANCE),
                                       AssembleRequestPayloadVarn(loginEnabled)) {}

std::shared_ptr<VarnObject> ServerMaintenanceRequest::AssembleRequestPayloadVarn(bool loginEnabled) {
    auto payload = std::make_shared<VarnObject>();
    // The value is the log-in permission, not the maintenance state: true lets players in.
    payload->PutBool(ParameterConstants::SERVER_MAINTENANCE, loginEnabled);
    return payload;
}

// Passes an empty object rather than null, because RequestParameters dereferences the pointer.
ToggleDevPermissionRequest::ToggleDevPermissionRequest()
    : ClientRequestWithResponseHandler(std::string(RequestConstants::TOGGLE_DEV_PERMISSION),
                                       std::make_shared<VarnObject>()) {}

void ToggleDevPermissionRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    // An answer without "err01" can still carry false here, so handlers must check the flag and
    // not take the event itself as a yes.
    OnPromote.Raise(payload.GetBool(ParameterConstants::SUCCESS),
                    payload.GetUtfString(ParameterConstants::MESSAGE));
}

}  // namespace corvel
