/*
 * Each handler casts the record to its own kind, passes the id to the matching opener and then
 * raises OnArrive. The cast is by reference, so a wrong record throws before anything opens.
 */
#include "world/maps/DeepLinkHandlers.h"

#include "world/flows/InstanceUtil.h"
#include "world/maps/MapUtil.h"

namespace corvel {

void TownDeepLinkHandler::Execute(const DeepLinkInstructionData& record) {
    TownUtil::OpenTown(dynamic_cast<const TownDeepLinkInstructionData&>(record).townID);
    OnArrive.Raise();
}

void TerritoryDeepLinkHandler::Execute(const DeepLinkInstructionData& record) {
    TerritoryUtil::OpenTerritory(dynamic_cast<const TerritoryDeepLinkInstructionData&>(record).territoryID);
    // Not reached for an empty territory id, because OpenTerritory throws first.
    OnArrive.Raise();
}

void InstanceDeepLinkHandler::Execute(const DeepLinkInstructionData& record) {
    InstanceUtil::OpenSoloInstanceWithContent(
        dynamic_cast<const InstanceDeepLinkInstructionData&>(record).instanceID);
    OnArrive.Raise();
}

}  // namespace corvel
