#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/character/CharacterData.h"
#include "data/inventory/Inventory.h"
#include "data/items/ItemQtyRef.h"

namespace corvel {

class AllyItem;

/// "itemsadd": grants the items. The server checks that the account may; no screen sends it.
class AddItemsRequest final : public ClientRequestWithResponseHandler {
public:
    explicit AddItemsRequest(const std::vector<ItemQtyRef>& items);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const std::vector<ItemQtyRef>& items);
    engine::Event<> OnAdded;

protected:
    /// A save result that cannot be read or applied leaves here, so that the client logs it and neither
    /// OnAdded nor OnSuccess is raised.
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "ally_use_exp": feeds an ally-experience item to an ally.
class UseAllyExperienceRequest final : public ClientRequestWithResponseHandler {
public:
    UseAllyExperienceRequest(const std::string& allyID, const std::string& experienceItemID);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const std::string& allyID,
                                                                  const std::string& experienceItemID);
    engine::Event<const std::shared_ptr<AllyItem>&> OnUseExperienceItemOnAlly;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "char_use_con": uses one player consumable.
class UsePlayerConsumableRequest final : public ClientRequestWithResponseHandler {
public:
    explicit UsePlayerConsumableRequest(const std::string& consumableID);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const std::string& consumableID);
    engine::Event<> OnUse;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "char_use_exp": turns the experience gained into levels of the hero and of the guild.
class ApplyGainedExperiencePointsRequest final : public ClientRequestWithResponseHandler {
public:
    ApplyGainedExperiencePointsRequest();
    engine::Event<> OnUseExperiencePoints;
    engine::Event<std::int32_t> OnCharacterLevelUp;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "ally_lvl_up": levels an ally for gold.
class LevelUpAllyRequest final : public ClientRequestWithResponseHandler {
public:
    explicit LevelUpAllyRequest(std::string allyID);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const std::string& allyID);
    engine::Event<const std::shared_ptr<AllyItem>&> OnLevelUp;

    const std::string& AllyID() const { return allyID; }

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    std::string allyID;
};

/// "pntr": buys an ally's next training rank for its seals and gold. The server checks the price; the rank
/// sent is the one held, not the one bought.
class PurchaseNextTrainingRank final : public ClientRequestWithResponseHandler {
public:
    PurchaseNextTrainingRank(const std::string& allyID, std::int32_t currentTrainingRank);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const std::string& allyID,
                                                                  std::int32_t currentTrainingRank);
    /// Raised once the bought rank is in the inventory.
    engine::Event<> OnTrainingRankUp;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "for_unlock": unlocks a formation; the payload is empty without one.
class FormationUnlockRequest final : public ClientRequestWithResponseHandler {
public:
    explicit FormationUnlockRequest(const std::optional<std::string>& formationID);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(
        const std::optional<std::string>& formationID);
    engine::Event<> OnUnlock;

protected:
    void HandleSuccessfulResponse(const VarnObject&) override { OnUnlock.Raise(); }
};

/// "for_sv": a formation's favourite flag and its allies in slot order, empty places included. The
/// answer's formation has reached the inventory (through the response handler) when OnSaved is raised;
/// an answer without one is a failure with code -400 and no reason.
class SaveFormationRequest final : public ClientRequestWithResponseHandler {
public:
    SaveFormationRequest(const std::string& formationID, bool favorite,
                         const std::vector<std::string>& allies);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const std::string& formationID,
                                                                  bool favorite,
                                                                  const std::vector<std::string>& allies);
    engine::Event<> OnSaved;
    engine::Event<std::int16_t, const Reason&> OnSaveError;

protected:
    void HandleErrorResponse(std::int16_t code, const Reason& reason) override {
        OnSaveError.Raise(code, reason);
    }
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "loadout_gt": the hero's saved loadouts.
class GetLoadoutsRequest final : public ClientRequestWithResponseHandler {
public:
    GetLoadoutsRequest();
    /// None when the answer holds no list.
    engine::Event<const std::optional<CharacterLoadoutListData>&> OnLoadouts;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "loadout_up_cur": makes another saved loadout the one worn.
class UpdateActiveLoadoutRequest final : public ClientRequestWithResponseHandler {
public:
    explicit UpdateActiveLoadoutRequest(std::int32_t index);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(std::int32_t index);
    engine::Event<std::int32_t> OnActiveLoadout;

    /// Stores the hero's slots and the save result of a loadout answer, each when present.
    static void ApplyLoadoutAnswer(const VarnObject& payload);

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "loadout_up": saves one loadout.
class UpdateLoadoutRequest final : public ClientRequestWithResponseHandler {
public:
    explicit UpdateLoadoutRequest(const LoadoutData& loadout);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const LoadoutData& loadout);

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override {
        UpdateActiveLoadoutRequest::ApplyLoadoutAnswer(payload);
    }
};

/// The save result under "invsr"; none when the key is missing or holds null.
std::optional<InventorySaveResult> ReadSaveResult(const VarnObject& payload);

}  // namespace corvel
