/*
 * Asks for one character by id and hands the decoded answer to the listeners of OnExternalProfile;
 * the constructor builds the payload, and HandleSuccessfulResponse either raises the event once or
 * throws.
 */
#include "social/chat/ExternalProfileRequest.h"

#include <stdexcept>

#include "client/requests/ParameterConstants.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"

namespace corvel {

namespace {

std::shared_ptr<VarnObject> ProfilePayload(const std::string& charID) {
    auto payload = std::make_shared<VarnObject>();
    payload->PutUtfString(ParameterConstants::CHAR_ID, charID);
    return payload;
}

}  // namespace

ExternalProfileRequest::ExternalProfileRequest(const std::string& charID)
    : ClientRequestWithResponseHandler(std::string(COMMAND), ProfilePayload(charID)) {}

void ExternalProfileRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    auto character = VarnObjectExtensions::GetDeserializedObject<std::shared_ptr<ExternalCharacterData>>(
        payload, CHARACTER);
    // An answer without the character cannot be shown; the request's failure path tells the player.
    if (!character) throw std::runtime_error("the profile answer holds no character");
    // The pointer is shared, so a listener that stores a copy of it keeps the character alive
    // after this call returns.
    OnExternalProfile.Raise(character);
}

}  // namespace corvel
