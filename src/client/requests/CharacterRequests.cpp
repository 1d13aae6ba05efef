/*
 * Sends a new hero's name, pronoun and look, and applies the answer to the player's shared
 * character. The parameters are built once, in the constructor; a successful answer later updates
 * the character and then raises OnCustomizeAppearance.
 */
#include "client/requests/CharacterRequests.h"

#include "client/requests/ParameterConstants.h"
#include "client/requests/RequestConstants.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/character/CharacterData.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"

namespace corvel {

CustomizeCharacterRequest::CustomizeCharacterRequest(const std::string& playerName, Pronoun pronoun,
                                                     const AppearanceData& appearanceData)
    : ClientRequestWithResponseHandler(std::string(RequestConstants::CUSTOMIZE_CHARACTER),
                                       AssembleRequestPayloadVarn(playerName, pronoun, appearanceData)) {}

// Static because the constructor calls it to initialise the base class, before this object's own
// members exist.
std::shared_ptr<VarnObject> CustomizeCharacterRequest::AssembleRequestPayloadVarn(
    const std::string& playerName, Pronoun pronoun, const AppearanceData& appearanceData) {
    auto payload = std::make_shared<VarnObject>();
    payload->PutUtfString(ParameterConstants::CHAR_NAME, playerName);
    VarnObjectExtensions::PutSerializedObject(*payload, ParameterConstants::CHAR_PRONOUN, pronoun);
    VarnObjectExtensions::PutSerializedObject(*payload, ParameterConstants::CHAR_APPEARANCE, appearanceData);
    return payload;
}

void CustomizeCharacterRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    // An answer without a character leaves the player's as it is rather than emptying it.
    if (payload.ContainsKey(ParameterConstants::CHARACTER)) {
        // Decoded into a local first: if reading throws, the player's character stays untouched
        // and OnCustomizeAppearance is not raised.
        auto record = VarnObjectExtensions::GetDeserializedObject<CharacterData>(
            payload, ParameterConstants::CHARACTER);
        Corvel2::Instance().character().SetData(std::move(record));
    }
    // Raised with or without a character in the answer, and after SetData, so handlers that read
    // the player's character see the new one.
    OnCustomizeAppearance.Raise();
}

}  // namespace corvel
