#pragma once

#include <memory>
#include <string>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/character/Appearance.h"

namespace corvel {

/// "char_custom": stores the name, pronoun and look that a new player chose for the hero. The answer's
/// character replaces the player's before OnCustomizeAppearance is raised.
class CustomizeCharacterRequest final : public ClientRequestWithResponseHandler {
public:
    CustomizeCharacterRequest(const std::string& playerName, Pronoun pronoun,
                              const AppearanceData& appearanceData);
    /// The name as text, then the pronoun and the look as JSON, in the order the server reads them.
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const std::string& playerName,
                                                                  Pronoun pronoun,
                                                                  const AppearanceData& appearanceData);
    engine::Event<> OnCustomizeAppearance;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

}  // namespace corvel
