#pragma once

#include <memory>
#include <string>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/world/RaidRecords.h"
#include "foundation/util/DateTime.h"

namespace corvel {

/// "raid_ent": enters the running occurrence of a raid.
class RequestEnterRaid final : public ClientRequestWithResponseHandler {
public:
    RequestEnterRaid(const std::string& raidID, DateTime startTime);

    engine::Event<const std::shared_ptr<RaidPlayerData>&, const std::shared_ptr<FirstTimeRaidPlayerData>&>
        OnEnter;

protected:
    void HandleErrorResponse(std::int16_t code, const Reason& reason) override;
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "raid_info": the player's and everyone's damage in a raid occurrence.
class RequestGetRaidLootInfo final : public ClientRequestWithResponseHandler {
public:
    RequestGetRaidLootInfo(const std::string& raidID, DateTime startTime);

    engine::Event<const std::shared_ptr<RaidDamageInfo>&> OnDamageInfo;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "raid_leaderboard": the best players of a raid occurrence and the player's own place.
class RequestRaidLeaderboard final : public ClientRequestWithResponseHandler {
public:
    RequestRaidLeaderboard(std::string raidID, DateTime startTime);

    const std::string& RaidID() const { return raidID; }
    DateTime StartTime() const { return startTime; }

    engine::Event<const std::shared_ptr<LeaderboardData>&> OnGetRaidLeaderboard;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    std::string raidID;
    DateTime startTime;
};

/// Names a raid occurrence: "raidid" and "raiddate", its start in whole milliseconds since 1970.
std::shared_ptr<VarnObject> RaidOccurrencePayload(const std::string& raidID, DateTime startTime);

}  // namespace corvel
