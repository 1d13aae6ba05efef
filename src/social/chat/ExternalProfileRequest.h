/*
 * Declares a request that carries one character id out and reports the character it gets back
 * through an event.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/character/CharacterData.h"

namespace corvel {

/// "e_profile": another player's character as their profile shows it, under "char".
class ExternalProfileRequest final : public ClientRequestWithResponseHandler {
public:
    static constexpr std::string_view COMMAND = "e_profile";
    static constexpr std::string_view CHARACTER = "char";

    explicit ExternalProfileRequest(const std::string& charID);

    // Raised with a non-null pointer, and not at all when the answer lacks the character.
    engine::Event<const std::shared_ptr<ExternalCharacterData>&> OnExternalProfile;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

}  // namespace corvel
