#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/requests/ClientRequestWithResponseHandler.h"

namespace corvel {

struct FirstTimeRaidPlayerData;
struct RaidCalendarEntry;
struct RaidPlayerData;

/// The way into a raid from a map node: only while its calendar entry runs on the server clock.
struct RaidUtil {
    /// Enters the running occurrence of the raid; nothing when none runs.
    static void EnterRaid(const std::string& raidID);
    static void EnterRaid(const RaidCalendarEntry& raidCalendarEntry);
    static void HandleEnterRaid(const std::shared_ptr<RaidPlayerData>& raidPlayerData,
                                const std::shared_ptr<FirstTimeRaidPlayerData>& firstTimeRaidPlayerData);
    static void HandleError(std::int16_t code, const ClientRequestWithResponseHandler::Reason& error);
};

}  // namespace corvel
