/*
 * Copies what the server says about unlocked territories and provinces into the shared Corvel2
 * root and the province caches. Both events carry no data, so listeners read the result from
 * there, which works because everything is stored before the raise.
 */
#include "world/requests/MapRequests.h"

#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "data/caches/ContentCaches.h"
#include "data/codex/Codex.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "world/requests/WorldCommands.h"

namespace corvel {

using P = ParameterConstants;

namespace {

// Keeps a missing key apart from a list that was sent empty; the caller picks the fallback.
std::optional<std::vector<std::string>> IdList(const VarnObject& payload, std::string_view key) {
    if (!payload.ContainsKey(key)) return std::nullopt;
    return payload.GetUtfStringArray(key);
}

}  // namespace

GetUnlockedTerritoriesRequest::GetUnlockedTerritoriesRequest()
    : ClientRequestWithResponseHandler(std::string(WorldCommands::TERRITORIES_UNLOCKED),
                                       std::make_shared<VarnObject>()) {}

// Replaces all four values. A key missing from the answer resets its value instead of keeping the
// old one.
void GetUnlockedTerritoriesRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    auto& root = Corvel2::Instance();
    root.SetHighestUnlockedTerritory(payload.GetUtfString(P::TERRITORY_ID).value_or(""));
    root.UnlockedTerritories = IdList(payload, P::TERRITORY_IDS).value_or(std::vector<std::string>{});
    root.SetHighestUnlockedProvince(payload.GetUtfString(P::PROVINCE_ID).value_or(""));
    root.UnlockedProvinces = IdList(payload, P::PROVINCE_IDS).value_or(std::vector<std::string>{});
    OnGetUnlocked.Raise();
}

UnlockTerritoryRequest::UnlockTerritoryRequest(const std::string& territoryID)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::TERRITORY_UNLOCK),
                                       std::make_shared<VarnObject>()) {
    varnObject->PutUtfString(P::TERRITORY_ID, territoryID);
}

// Unlike the full query, this changes only what the answer contains.
void UnlockTerritoryRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    if (auto state = VarnObjectExtensions::GetDeserializedObject<std::shared_ptr<ProvinceStateData>>(
            payload, P::PROVINCE_STATE)) {
        auto& states = StateCaches::Instance().ProvinceCache;
        // Only a province map that is open needs the new state.
        if (states.HasCachedData()) {
            // The lookup needs the province id, so it must come before state is moved into the
            // cache and left null.
            auto content = Codex::ProvinceBook().Lookup(state->provinceID);
            states.StoreData(std::move(state));
            ContentCaches::Instance().ProvinceCache.StoreData(std::move(content));
        }
    }
    // Without this test, an answer that unlocks no province would wipe the highest one on record.
    if (payload.ContainsKey(P::PROVINCE_ID))
        Corvel2::Instance().SetHighestUnlockedProvince(payload.GetUtfString(P::PROVINCE_ID).value_or(""));
    OnUnlockTerritory.Raise();
}

}  // namespace corvel
