#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/character/CharacterData.h"
#include "data/quests/QuestRecords.h"
#include "data/world/InstanceRef.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"

namespace corvel {

class AllyItem;
class ClientRequestWithResponseHandler;
class EquipmentItem;
class Item;
class ItemStateData;
class Server;
class VarnObject;

/// The command table: every answer to a game command passes through it before its request sees it. For
/// the commands it lists it writes the answer into the player's state and raises one success or one
/// error event, to which screens, timers and flows listen. It also unpacks the "start" bundle.
class ServerResponseHandler : public std::enable_shared_from_this<ServerResponseHandler> {
public:
    /// The code raised when a success answer lacks what the handler must read.
    static constexpr std::int16_t CLIENT_PARSE_ERROR = -400;

    using Reason = std::optional<std::string>;
    using ErrorEvent = engine::Event<std::int16_t, const Reason&>;
    using Handler = std::function<void(const VarnObject&)>;
    /// Makes the request that reads one part of the start bundle as if it were that request's answer.
    using StartRequestFactory = std::function<std::shared_ptr<ClientRequestWithResponseHandler>()>;

    ServerResponseHandler();
    ~ServerResponseHandler();

    void Init(Server* server);
    void InitHandlers();
    void ClearHandlers() { handlers.clear(); }
    std::size_t HandlerCount() const { return handlers.size(); }

    /// Routes one answer: a missing payload reads as empty, an unknown command is ignored.
    void OnServerResponse(const std::string& command, const std::shared_ptr<VarnObject>& parameters);

    static bool TryGetError(const VarnObject& parameters, std::int16_t& errorCode, Reason& errorReason);
    static bool CheckForError(const VarnObject& parameters, const ErrorEvent& errorEvent);

    /// The item under the key, stored in the inventory; none when the key is missing or the state does
    /// not make an item of that class.
    template <class T>
    static std::shared_ptr<T> TryParseAndUpdateItem(const VarnObject& parameters, std::string_view itemKey);
    template <class T>
    static std::shared_ptr<T> ParseItem(const std::shared_ptr<ItemStateData>& itemStateData);
    /// The items of the list under the key, each stored; false when none resulted.
    static bool TryParseAndUpdateItems(const VarnObject& parameters, std::string_view itemKey,
                                       std::vector<std::shared_ptr<Item>>& updatedItems);

    void CallFoundIncompleteBattle(const InstanceRef& instanceRef, const std::string& instanceContentID);

    /// Lets a feature folder read its part of the start bundle with its own request class.
    static void RegisterStartRequest(std::string key, StartRequestFactory factory);

    engine::Event<> OnGetContent;
    engine::Event<int> OnCheckContent;
    engine::Event<const CharacterData&> OnGetProfile;
    engine::Event<> OnSaveFormation;
    engine::Event<> OnGetProvince;
    engine::Event<> OnGetTerritory;
    engine::Event<const InstanceRef&, const std::string&> OnFoundIncompleteBattle;
    engine::Event<const std::vector<std::shared_ptr<Item>>&> OnGetItemList;
    engine::Event<const std::shared_ptr<EquipmentItem>&> OnEquipToCharacter;
    engine::Event<const std::shared_ptr<EquipmentItem>&> OnUnequipFromCharacter;
    engine::Event<const std::shared_ptr<EquipmentItem>&, const std::shared_ptr<AllyItem>&> OnEquipToAlly;
    engine::Event<const std::shared_ptr<EquipmentItem>&, const std::shared_ptr<AllyItem>&> OnUnequipFromAlly;
    engine::Event<const std::shared_ptr<AllyItem>&> OnUnlockAlly;
    engine::Event<> OnPurchaseNextShardRank;
    engine::Event<> OnShopCalendar;
    engine::Event<> OnSpendStatPoints;
    engine::Event<> OnGetConversationState;
    engine::Event<> OnUpdateConversationState;
    engine::Event<const std::vector<QuestStateData>&> OnGetQuests;
    engine::Event<> OnStartup;
    /// The start bundle could not be unpacked; the connection flow fails on it.
    engine::Event<const std::string&> OnStartupFailed;

    ErrorEvent OnGetContentError;
    ErrorEvent OnCheckContentError;
    ErrorEvent OnGetProfileError;
    ErrorEvent OnSaveFormationError;
    ErrorEvent OnGetProvinceError;
    ErrorEvent OnGetTerritoryError;
    ErrorEvent OnGetItemListError;
    ErrorEvent OnEquipToCharacterError;
    ErrorEvent OnUnequipFromCharacterError;
    ErrorEvent OnEquipToAllyError;
    ErrorEvent OnUnequipFromAllyError;
    ErrorEvent OnUnlockAllyError;
    ErrorEvent OnPurchaseNextShardRankError;
    ErrorEvent OnShopCalendarError;
    ErrorEvent OnSpendStatPointsError;
    ErrorEvent OnGetConversationStateError;
    ErrorEvent OnUpdateConversationStateError;
    ErrorEvent OnGetQuestsError;

private:
    void Detach();
    void Add(std::string_view command, void (ServerResponseHandler::*handler)(const VarnObject&));

    void HandleStartup(const VarnObject& parameters);
    void UnpackStartup(const VarnObject& parameters);
    void HandleGetProfile(const VarnObject& parameters);
    void HandleGetContent(const VarnObject& parameters);
    void HandleCheckContent(const VarnObject& parameters);
    void HandleSaveFormation(const VarnObject& parameters);
    void HandleGetOrStartProvince(const VarnObject& parameters);
    void HandleGetOrStartTerritory(const VarnObject& parameters);
    void HandleEquipToCharacter(const VarnObject& parameters);
    void HandleUnequipFromCharacter(const VarnObject& parameters);
    void HandleEquipToAlly(const VarnObject& parameters);
    void HandleUnequipFromAlly(const VarnObject& parameters);
    void HandleUnlockAlly(const VarnObject& parameters);
    void HandlePurchaseNextShardRank(const VarnObject& parameters);
    void HandleGetItemList(const VarnObject& parameters);
    void HandleShopCalendar(const VarnObject& parameters);
    void HandleSpendStatPoints(const VarnObject& parameters);
    void HandleGetConversationState(const VarnObject& parameters);
    void HandleTrackTalkingToNPC(const VarnObject& parameters);
    void HandleGetQuests(const VarnObject& parameters);

    /// An equipment answer: the item under "equi", the old one when given, and what else it must hold.
    std::shared_ptr<EquipmentItem> ReadEquippedItem(const VarnObject& parameters, bool readOld);
    /// Replaces the hero's equipment with the slots under "slots".
    void StoreCharacterSlots(const VarnObject& parameters);

    Server* server = nullptr;
    /// The answers of the server attached by Init, heard until Detach or the next Init.
    engine::Lifetime attached;
    std::map<std::string, Handler, std::less<>> handlers;
    /// Whether the collect-item listener was attached: once is enough for the whole run.
    bool collectListenerAttached = false;
};

}  // namespace corvel
