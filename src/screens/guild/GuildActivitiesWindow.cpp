/*
 * Shows the guild raids among the active calendar entries and lets a player enter one or open its
 * leaderboard. Opening waits for current guild data, then shows the window or a refusal; set-up
 * filters the calendar and hands the guild raids to the tiles. A tile copies its entry in Setup,
 * and Update then reads the server time about once a second and refreshes both texts and both
 * buttons from that one reading. Awake must come before Setup, because it saves the format text
 * that Setup fills in. Until Setup has run, a tile has no entry, and its ticking and actions do
 * nothing.
 */
#include "screens/guild/GuildActivitiesWindow.h"

#include <chrono>
#include <cmath>

#include "assets/icons/PortraitIconUtil.h"
#include "client/ClientViews.h"
#include "client/Windows.h"
#include "client/server/Server.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "foundation/util/TimeUtil.h"
#include "screens/ScreenWindows.h"
#include "social/guild/GuildCache.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "world/WorldWindows.h"
#include "world/flows/RaidUtil.h"
#include "world/requests/RaidRequests.h"

namespace corvel {

namespace {

/// The whole seconds between two times, as the texts write them.
std::string Span(Duration span) {
    // The sign is dropped here, since the callers have already chosen the wording by it. The cast
    // cuts fractions towards zero, so 90.7 seconds ahead or behind both read as 90, and a span too
    // long for a 32-bit count stops at INT32_MAX.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    return TimeUtil::FormatTime(
        static_cast<std::int32_t>(std::min<std::int64_t>(std::llabs(seconds), INT32_MAX)),
        TimeUtil::DetailLevel::Seconds);
}

}  // namespace

// Returns the window at once, possibly before it is shown, and also when the player turns out to
// have no guild. The callback's copy of the pointer keeps it alive while the guild data is on its
// way.
std::shared_ptr<GuildActivitiesWindow> GuildActivitiesWindow::CreateAndShowInScene() {
    auto window = std::make_shared<GuildActivitiesWindow>();
    GuildUtil::WithUpToDateGuildData([window] {
        const auto cache = GuildCache::Current();
        if (cache && cache->IsInGuild())
            window->ShowInScene();
        else
            MessageBoxUIAsset::ShowInScene("Sorry", "You are not in a guild.", "OK", std::nullopt);
    });
    return window;
}

void GuildActivitiesWindowRoot::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("GuildInstances", [] { Windows::Open(WorldWindows::INSTANCES, InstanceType::Guild); });
}

void GuildActivitiesWindowRoot::OnSetup() {
    RebuildGuildRaidTiles();
}

void GuildActivitiesWindowRoot::RebuildGuildRaidTiles() {
    std::vector<RaidCalendarEntry> guildRaids;
    for (auto& entry : RaidCalendarPage::GetActiveRaids()) {
        // A calendar entry whose raid the book lacks has nothing to show.
        const auto raid = Codex::RaidBook().Lookup(entry.raidContentID);
        if (raid && raid->type == RaidType::Guild) guildRaids.push_back(std::move(entry));
    }
    guildRaidsList->Show<GuildActivitiesGuildRaidTile>(
        guildRaids,
        [](GuildActivitiesGuildRaidTile& tile, const RaidCalendarEntry& entry) { tile.Setup(entry); });
}

void GuildActivitiesGuildRaidTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Action("Leaderboard", [this] {
        if (raidCalendarEntry)
            Windows::Open(ScreenWindows::RAID_LEADERBOARD, raidCalendarEntry->raidContentID,
                          raidCalendarEntry->startTime);
    });
    fields.Action("GoNow", [this] { GoNow(); });
}

void GuildActivitiesGuildRaidTile::Awake() {
    // Setup overwrites this text, so the format has to be saved first; a second Setup then still
    // has the placeholder to fill.
    currentRaidTextFormat = currentRaidText->GetText();
    serverTime = ServerTime::Now();
}

void GuildActivitiesGuildRaidTile::Setup(const RaidCalendarEntry& entry) {
    raidCalendarEntry = entry;
    elapsedTime = 0;
    const auto raid = Codex::RaidBook().Lookup(entry.raidContentID);
    if (raid) RaidBossIconUtil::TryRequestAndDrawPortrait(*raid, raidPic.Get());
    // A raid missing from the book is named by its content ID.
    currentRaidText->SetText(
        FormatComposite(currentRaidTextFormat, raid ? raid->displayName : entry.raidContentID));
    UpdateStartEndText();
}

std::string GuildActivitiesGuildRaidTile::StartText(DateTime now, DateTime start) {
    const auto since = now - start;
    // A start at 12:01:30 seen at 12:00:00 gives -90 seconds, which reads as starting in 90
    // seconds. At the very start the difference is zero, and the text already says started.
    return since < Duration::zero() ? "Starts in: " + Span(since) : "Started: " + Span(since) + " ago";
}

std::string GuildActivitiesGuildRaidTile::EndText(DateTime now, DateTime end) {
    const auto since = now - end;
    return since < Duration::zero() ? "Ends in: " + Span(since) : "Ended: " + Span(since) + " ago";
}

void GuildActivitiesGuildRaidTile::UpdateStartEndText() {
    if (!raidCalendarEntry) return;
    raidStartText->SetText(StartText(serverTime, raidCalendarEntry->startTime));
    raidEndText->SetText(EndText(serverTime, raidCalendarEntry->endTime));
}

void GuildActivitiesGuildRaidTile::Update() {
    if (!raidCalendarEntry) return;
    elapsedTime += engine::Application::Current().Time().deltaTime;
    if (elapsedTime < TEXT_INTERVAL) return;
    // Keeps the remainder instead of going back to zero, so late frames don't make the ticks
    // drift: 1.25 leaves 0.25. A long frame of 3.4 seconds leaves 0.4 and causes one refresh, not
    // three.
    elapsedTime = std::fmod(elapsedTime, TEXT_INTERVAL);
    serverTime = ServerTime::Now();
    // Both ends are excluded, so at the exact start or end time the buttons are off.
    const bool running = raidCalendarEntry->startTime < serverTime && serverTime < raidCalendarEntry->endTime;
    leaderboardButton->SetInteractable(running);
    goNowButton->SetInteractable(running);
    UpdateStartEndText();
}

void GuildActivitiesGuildRaidTile::GoNow() {
    if (!raidCalendarEntry) return;
    auto request =
        std::make_shared<RequestEnterRaid>(raidCalendarEntry->raidContentID, raidCalendarEntry->startTime);
    request->OnEnter.Add(&RaidUtil::HandleEnterRaid);
    // A refusal may come without a reason; the box then shows the bare code, such as (12).
    request->OnError.Add([](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        ClientViews::Current().ShowMessageBoxAsError(
            "Error", FormatComposite("{0}({1})", reason.value_or(""), code), "OK", nullptr);
    });
    Server::Instance()->SendRequest(request);
}

void RegisterGuildActivitiesTypes(engine::Application& app) {
    RegisterWindow<GuildActivitiesWindowRoot>(app, ScreenWindows::GUILD_ACTIVITIES);
    app.Types().Register<GuildActivitiesGuildRaidTile>();
}

}  // namespace corvel
