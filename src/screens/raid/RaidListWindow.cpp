/*
 * Lists the active raids of one type that the player has unlocked and lets each row enter its raid
 * or open its leaderboard or loot tiers. The window filters the calendar's entries and hands one
 * to each row with a callback for starting the battle. A row keeps its entry, refreshes its start
 * and end texts on a timer and sends the enter request when joined. The server's answer supplies
 * the two records that the callback passes to the battle scene.
 */
#include "screens/raid/RaidListWindow.h"

#include <algorithm>
#include <cmath>

#include "assets/icons/PortraitIconUtil.h"
#include "client/Windows.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "foundation/util/TimeUtil.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/ScreenWindows.h"
#include "screens/raid/RaidBattleScene.h"
#include "screens/raid/RaidLootTiersWindow.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "world/requests/RaidRequests.h"

namespace corvel {

namespace {

/// A span as the listing writes it: whole seconds, without its sign.
std::string Span(Duration span) {
    return TimeUtil::FormatTime(span < Duration::zero() ? -span : span, TimeUtil::DetailLevel::Seconds);
}

}  // namespace

// Exceptions from the scene's constructor, such as for a raid that has stopped running since the
// list was filled, pass through to the caller.
void RaidListWindowUIAsset::StartRaid(
    const std::shared_ptr<RaidPlayerData>& raidPlayerData,
    const std::shared_ptr<FirstTimeRaidPlayerData>& firstTimeRaidPlayerData) {
    RaidBattleScene::Load(raidPlayerData, firstTimeRaidPlayerData);
}

// A raid has no lock of its own: it is open when at least one unlocked province holds a node with
// its ID. With nodes in two provinces, unlocking either one is enough.
bool RaidListWindow::IsUnlocked(const std::string& raidContentID) {
    const auto& unlocked = Corvel2::Instance().UnlockedProvinces;
    for (const auto& province : Codex::ProvinceBook().Contents()) {
        if (!province || std::ranges::find(unlocked, province->provinceID) == unlocked.end()) continue;
        if (province->FindNode(raidContentID)) return true;
    }
    return false;
}

// The result keeps the calendar's order. A raid that is active but locked is left out without a
// sign of it in the list.
std::vector<RaidCalendarEntry> RaidListWindow::ListedEntries(corvel::RaidType type) {
    std::vector<RaidCalendarEntry> listed;
    for (auto& entry : RaidCalendarPage::GetActiveRaids()) {
        if (!IsUnlocked(entry.raidContentID)) continue;
        // An entry whose raid the book lacks has no type to match, nor anything to show: it is skipped.
        const auto raid = Codex::RaidBook().Lookup(entry.raidContentID);
        if (raid && raid->type == type) listed.push_back(std::move(entry));
    }
    return listed;
}

void RaidListWindow::OnSetup() {
    TrackedPageUIAssetRoot::OnSetup();
    // Emptied first because Populate returns early without an asset, and rows from before would
    // then remain.
    Clear();
    Populate();
    if (auto* tutorials = TutorialController::Instance())
        tutorials->TriggeredTutorial().ShowAndCompleteIfNeeded(TriggeredTutorialType::RaidFinder);
}

void RaidListWindow::Clear() {
    raidCalendarEntries.clear();
    // With zero rows the callback has nothing to fill; it is there only to satisfy the call.
    listingHolder->ShowRows(0, [](engine::Node&, std::size_t) {});
}

void RaidListWindow::Populate() {
    const auto asset = TypedAsset();
    if (!asset) return;
    raidCalendarEntries = ListedEntries(asset->RaidType());
    listingHolder->Show<RaidListing>(raidCalendarEntries,
                                     [](RaidListing& listing, const RaidCalendarEntry& entry) {
                                         listing.Setup(entry);
                                         // Rows get the start function as a callback, so a listing
                                         // needs no knowledge of the window that holds it.
                                         listing.SetStartRaid(&RaidListWindowUIAsset::StartRaid);
                                     });
}

void RaidListing::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Action("Join", [this] { OnClick(); });
    fields.Action("Leaderboard", [this] { OnLeaderboardClick(); });
    fields.Action("LootTiers", [this] { OnRaidLootTiers(); });
}

void RaidListing::Setup(const RaidCalendarEntry& entry) {
    raidCalendarEntry = entry;
    // May be null for a raid the book lacks; the name is then blank and the loot tiers button does
    // nothing.
    raidContentData = Codex::RaidBook().Lookup(entry.raidContentID);
    // A row that is set up again starts a full interval, since its texts are written below.
    elapsedTime = 0;
    startText->SetText("");
    endText->SetText("");
    raidName->SetText(raidContentData ? raidContentData->displayName : std::string());
    UpdateStartEndText();
    RaidBossIconUtil::TryRequestAndDrawPortrait(entry.raidContentID, raidPic.Get());
}

// The sign of the span picks the wording and Span drops it: a start 90 seconds ago gives -90 s and
// reads as started 90 seconds ago. At exactly zero the text is still "Starts in".
std::string RaidListing::StartText(DateTime now, DateTime start) {
    const auto span = start - now;
    return span < Duration::zero() ? "Started: " + Span(span) + " ago" : "Starts in: " + Span(span);
}

std::string RaidListing::EndText(DateTime now, DateTime end) {
    const auto span = end - now;
    return span < Duration::zero() ? "Ended: " + Span(span) + " ago" : "Ends in: " + Span(span);
}

void RaidListing::UpdateStartEndText() {
    if (!raidCalendarEntry) return;
    // One reading of the server's clock serves both texts, so they cannot disagree by a moment.
    const auto now = ServerTime::Now();
    startText->SetText(StartText(now, raidCalendarEntry->startTime));
    endText->SetText(EndText(now, raidCalendarEntry->endTime));
}

void RaidListing::Update() {
    elapsedTime += engine::Application::Current().Time().deltaTime;
    if (elapsedTime < TEXT_INTERVAL || !raidCalendarEntry) return;
    // Keeping the remainder stops the refreshes from drifting later with each frame's excess.
    // After a long frame that spans several intervals, the texts are written once and only the
    // part beyond the last whole interval is kept.
    elapsedTime = std::fmod(elapsedTime, TEXT_INTERVAL);
    UpdateStartEndText();
}

void RaidListing::OnClick() {
    if (!raidCalendarEntry) return;
    // The start time goes with the raid ID to name the occurrence, and the leaderboard and loot
    // tiers are opened with the same time.
    auto request =
        std::make_shared<RequestEnterRaid>(raidCalendarEntry->raidContentID, raidCalendarEntry->startTime);
    request->OnEnter.Add(this, [this](const std::shared_ptr<RaidPlayerData>& player,
                                      const std::shared_ptr<FirstTimeRaidPlayerData>& firstTime) {
        // The callback is looked up when the answer arrives, not at the click; without one, the
        // answer has no effect here.
        if (startRaid) startRaid(player, firstTime);
    });
    // Captures nothing from the row, so the message can be shown whatever has become of the
    // listing. The reason is escaped so that markup in it appears as plain text; "Full" with code
    // 7 reads "Full(7)", and no reason leaves just "(7)".
    request->OnError.Add([](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        // The server's reason and its code, with no blank between them.
        MessageBoxUIAsset::ShowAsError(
            "Error", FormatComposite("{0}({1})", engine::RichText::Escape(reason.value_or("")), code), "OK");
    });
    // Sent last, once both handlers are in place to receive the outcome.
    Server::Instance()->SendRequest(request);
}

void RaidListing::OnLeaderboardClick() {
    if (raidCalendarEntry)
        Windows::Open(ScreenWindows::RAID_LEADERBOARD, raidCalendarEntry->raidContentID,
                      raidCalendarEntry->startTime);
}

void RaidListing::OnRaidLootTiers() {
    // Needs the raid's content as well as its entry, unlike joining and the leaderboard, which
    // work from the entry alone.
    if (raidContentData && raidCalendarEntry)
        RaidLootTiersWindowUIAsset::LoadLootTiers(raidContentData, raidCalendarEntry->startTime);
}

}  // namespace corvel
