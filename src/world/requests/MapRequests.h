#pragma once

#include <string>

#include "client/requests/ClientRequestWithResponseHandler.h"

namespace corvel {

/// "terr_open": the unlocked province and territory ids; the start bundle carries one answer of it.
class GetUnlockedTerritoriesRequest final : public ClientRequestWithResponseHandler {
public:
    GetUnlockedTerritoriesRequest();
    engine::Event<> OnGetUnlocked;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "terr_unlk": unlocks a territory. The client's screens never send it: the server unlocks territories.
class UnlockTerritoryRequest final : public ClientRequestWithResponseHandler {
public:
    explicit UnlockTerritoryRequest(const std::string& territoryID);
    engine::Event<> OnUnlockTerritory;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

}  // namespace corvel
