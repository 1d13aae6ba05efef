#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/items/ItemType.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

class Server;
struct ItemContentRef;

/// Builds and sends the commands whose answers only the command table reads: callers listen to the
/// table's events, never to these requests.
class ServerRequestHandler {
public:
    void Init(Server* client) { server = client; }

    void StartUp();
    void GetProfile();
    void GetContent();
    void CheckContent(const OrderedMap<std::string, std::optional<std::string>>& contentHashes);
    void SaveFormation(const std::string& formationID, bool favorite, const std::vector<std::string>& allies);
    void GetCurrentProvinceState(const std::string& provinceID);
    void GetCurrentTerritoryState(const std::string& territoryID);
    void GetCurrentSoloInstanceState(const std::string& instanceID);
    void SummonGroupInstance(const std::string& instanceID);
    /// Throws std::invalid_argument for the type None.
    void GetItemList(ItemType itemType);
    void UnlockAlly(const std::string& allyID);
    void PurchaseNextShardRank(const std::string& allyID, std::int32_t currentShardRank);
    void GetShopCalendar();
    /// The stats by name with the increase of each.
    /// Raises each named stat to its new value, for the expected price in stat points.
    void SpendStatPoints(const std::vector<std::pair<std::string, std::int64_t>>& newStatValues,
                         std::int64_t expectedCost);
    void GetConversationState();
    void TrackTalkingToNPC(const std::string& npcID);
    void GetCharacterQuests();
    void EquipToCharacter(const std::string& itemType, const std::string& itemID);
    void UnequipFromCharacter(const std::string& itemType, const std::string& itemID);
    void EquipToAlly(const std::string& itemType, const std::string& itemID, const std::string& allyID);
    void UnequipFromAlly(const std::string& itemType, const std::string& itemID, const std::string& allyID);
    // The reference's type goes as JSON text, quotes included, as the server expects from these.
    void EquipToCharacter(const ItemContentRef& item);
    void UnequipFromCharacter(const ItemContentRef& item);
    void EquipToAlly(const ItemContentRef& item, const std::string& allyID);
    void UnequipFromAlly(const ItemContentRef& item, const std::string& allyID);

private:
    void Send(std::string_view command, std::shared_ptr<class VarnObject> parameters = nullptr);

    Server* server = nullptr;
};

}  // namespace corvel
