/*
 * Sends the request to enter a raid and hands the server's answer to one of two static handlers,
 * which open the battle window or show an error box. Both listeners go on before the request is
 * sent, so an early answer finds them in place.
 */
#include "world/flows/RaidUtil.h"

#include <fmt/format.h>

#include "client/ClientViews.h"
#include "client/server/Server.h"
#include "data/codex/Books.h"
#include "data/rules/RaidCalendar.h"
#include "world/WorldWindows.h"
#include "world/requests/RaidRequests.h"

namespace corvel {

void RaidUtil::EnterRaid(const std::string& raidID) {
    if (const auto entry = RaidCalendarPage::GetActiveRaidByRaidID(raidID)) EnterRaid(*entry);
}

void RaidUtil::EnterRaid(const RaidCalendarEntry& entry) {
    auto request = std::make_shared<RequestEnterRaid>(entry.raidContentID, entry.startTime);
    request->OnEnter.Add(&RaidUtil::HandleEnterRaid);
    request->OnError.Add(&RaidUtil::HandleError);
    Server::Instance()->SendRequest(request);
}

void RaidUtil::HandleEnterRaid(const std::shared_ptr<RaidPlayerData>& raidPlayerData,
                               const std::shared_ptr<FirstTimeRaidPlayerData>& firstTimeRaidPlayerData) {
    Windows::Open(WorldWindows::RAID_BATTLE, raidPlayerData, firstTimeRaidPlayerData);
}

void RaidUtil::HandleError(std::int16_t code, const ClientRequestWithResponseHandler::Reason& error) {
    // A missing reason prints as nothing: code 7 with reason "Closed" shows "Closed(7)", without a
    // reason "(7)".
    ClientViews::Current().ShowMessageBoxAsError(
        "Raid Request Failed", fmt::format("{}({})", error.value_or(""), code), "OK", nullptr);
}

}  // namespace corvel
