/*
 * Turns three raid actions (entering, damage info and the leaderboard) into server commands, and
 * their answers into events. Each constructor gives the base class a command name and the payload
 * from RaidOccurrencePayload, so all three name an occurrence in the same way. When an answer
 * succeeds, HandleSuccessfulResponse deserializes the records it carries and raises the request's
 * event.
 */
#include "world/requests/RaidRequests.h"

#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/util/TimeUtil.h"
#include "world/flows/GuildSync.h"
#include "world/requests/WorldCommands.h"

namespace corvel {

using P = ParameterConstants;
using VarnObjectExtensions::GetDeserializedObject;

std::shared_ptr<VarnObject> RaidOccurrencePayload(const std::string& raidID, DateTime startTime) {
    auto payload = std::make_shared<VarnObject>();
    payload->PutUtfString(P::RAID_ID, raidID);
    payload->PutLong(P::RAID_DATE, TimeUtil::DateTimeToMilliseconds(startTime));
    return payload;
}

RequestEnterRaid::RequestEnterRaid(const std::string& raidID, DateTime startTime)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::RAID_ENTER),
                                       RaidOccurrencePayload(raidID, startTime)) {}

// Entering is the one request here that overrides the error path: the code goes on to
// HandleIfGuildSyncError, and the reason is not used.
void RequestEnterRaid::HandleErrorResponse(std::int16_t code, const Reason&) {
    HandleIfGuildSyncError(code);
}

void RequestEnterRaid::HandleSuccessfulResponse(const VarnObject& payload) {
    OnEnter.Raise(GetDeserializedObject<std::shared_ptr<RaidPlayerData>>(payload, P::RAID_PLAYER_STATE),
                  GetDeserializedObject<std::shared_ptr<FirstTimeRaidPlayerData>>(
                      payload, P::RAID_FIRSTTIMEPLAYER_STATE));
}

RequestGetRaidLootInfo::RequestGetRaidLootInfo(const std::string& raidID, DateTime startTime)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::RAID_INFO),
                                       RaidOccurrencePayload(raidID, startTime)) {}

void RequestGetRaidLootInfo::HandleSuccessfulResponse(const VarnObject& payload) {
    OnDamageInfo.Raise(GetDeserializedObject<std::shared_ptr<RaidDamageInfo>>(payload, P::RAID_DAMAGE_INFO));
}

// The base class is initialised before the members, so the payload reads id while it is still
// whole, and only then is it moved into raidID. The event carries just the leaderboard; RaidID and
// StartTime tell which occurrence it belongs to.
RequestRaidLeaderboard::RequestRaidLeaderboard(std::string id, DateTime start)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::RAID_LEADERBOARD),
                                       RaidOccurrencePayload(id, start)),
      raidID(std::move(id)),
      startTime(start) {}

void RequestRaidLeaderboard::HandleSuccessfulResponse(const VarnObject& payload) {
    OnGetRaidLeaderboard.Raise(
        GetDeserializedObject<std::shared_ptr<LeaderboardData>>(payload, P::LEADERBOARD));
}

}  // namespace corvel
