/*
 * Takes a guild member into the guild scene and from there into the hall, where the roster is
 * sorted and ranks, kicks and leaving are requested. The shared GuildCache holds the guild and
 * roster that the screens draw; requests go to the server, and the cache's change events make the
 * hall redraw. A header click changes the sort, which raises OnSortingChanged, and RebuildRoster
 * then sorts a copy of the cached roster and fills one row per member. A row turns its dropdown
 * choice into a rank or kick request. Rank names, rows and requests share one rule: a list
 * position is the rank's numeric value minus one.
 */
#include "screens/guild/GuildScene.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "client/ClientViews.h"
#include "client/Windows.h"
#include "client/server/Server.h"
#include "data/PlayerState.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/time/SecondTimer.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "foundation/util/TimeUtil.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/ScreenWindows.h"
#include "screens/guild/GuildActivitiesWindow.h"
#include "screens/guild/GuildListWindow.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/world/navigation/MainNavigation.h"
#include "screens/world/navigation/PlayerNavBar.h"
#include "screens/world/scenes/MapScenes.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/SmallControls.h"
#include "world/maps/MapUtil.h"

namespace corvel {

namespace {

// A missing cache counts as being in no guild, so a true result also means that the cache exists.
// RefreshHeader and RebuildRoster rely on that when they use the cache without a null test.
bool InGuild() {
    const auto cache = GuildCache::Current();
    return cache && cache->IsInGuild();
}

// Membership is tested here, after the guild data has been brought up to date, and not when
// LoadIfInGuild is called. An empty callback tests as false and leads to the error box.
void EnterOrFallBack(const std::function<void()>& elseCallback) {
    if (InGuild()) {
        LoadGameScene(std::make_shared<GuildScene>());
    } else if (elseCallback) {
        elseCallback();
    } else {
        MessageBoxUIAsset::ShowAsError("Error", "Not in a Guild", "OK");
    }
}

// Null while there is no chat server, so callers test the result and skip the chat step; the guild
// action itself does not depend on it.
ChatServerRequestHandler* Chat() {
    auto* chat = ChatServer::Instance();
    return chat ? &chat->Request() : nullptr;
}

void ShowServerError(std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
    MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
}

/// The guild's rank names from Recruit to Leader, or none without rank data.
std::optional<std::vector<std::string>> OrderedRankNames(const Guild& guild) {
    // No rank data is kept apart from an empty list, though a row treats both as zero names: it
    // shows an empty rank and offers no choice.
    if (!guild.GuildRanks) return std::nullopt;
    std::vector<std::pair<GuildRank, std::string>> ranks;
    for (const auto& [rank, name] : guild.GuildRanks->rankNames) ranks.emplace_back(rank, name);
    // The numeric order is what lets a row find its name by position: rank value 1 must land at 0,
    // value 2 at 1 and so on. That holds while the names cover the values from 1 without a gap.
    std::ranges::stable_sort(ranks, {}, [](const auto& entry) { return static_cast<int>(entry.first); });
    std::vector<std::string> names;
    for (auto& [rank, name] : ranks) names.push_back(std::move(name));
    return names;
}

}  // namespace

void GuildScene::LoadIfInGuild(std::function<void()> elseCallback) {
    // The callback is moved into the closure because the guild data may arrive only after this
    // function has returned.
    GuildUtil::WithUpToDateGuildData(
        [elseCallback = std::move(elseCallback)] { EnterOrFallBack(elseCallback); });
}

void GuildScene::Back() {
    HomeUtil::GoHome();
}

void GuildSceneRoot::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("GuildHall", [] { GuildHallUIWindowAsset::CreateAndShowInScene(); });
    fields.Action("GuildActivities", [] { GuildActivitiesWindow::CreateAndShowInScene(); });
    fields.Action("GuildShop", [] { Windows::Open(ScreenWindows::GUILD_SHOP); });
    fields.Action("Shop", [] { Windows::Open(ScreenWindows::SHOP, ScreenWindows::SHOP_OFFERS_TAB); });
    fields.Action("Announcement", [] { Windows::Open(ScreenWindows::GUILD_ANNOUNCEMENT); });
    fields.Action("Banner", [] { MessageBoxUIAsset::ShowAsNotYetImplemented(std::nullopt); });
}

void GuildSceneRoot::OnSetup() {
    if (auto* timer = SecondTimer::Instance())
        Listen(timer->OnEachSecond, &GuildSceneRoot::SyncGuildDataIfStale);
    if (const auto cache = GuildCache::Current())
        Listen(cache->OnNotInSameGuildAnyMore, [] { HomeUtil::GoHome(); });
    if (const auto scene = Asset()) {
        PlayerNavBar::Instance()->Show(scene);
        CurrencyBar::Instance()->Show(scene);
    }
    if (auto* navigation = MainNavigation::Instance()) navigation->SetLocationText("Guild");
    if (auto* tutorials = TutorialController::Instance())
        tutorials->TriggeredTutorial().ShowAndCompleteIfNeeded(TriggeredTutorialType::Guild);
}

// Runs on every tick of the second timer, so it must be cheap when nothing is due. A missing cache
// counts as stale, and syncPending keeps a slow answer from piling up one request per second.
void GuildSceneRoot::SyncGuildDataIfStale() {
    const auto cache = GuildCache::Current();
    auto* server = Server::Instance();
    if (syncPending || !server || (cache && cache->IsGuildUpToDate())) return;
    auto request = std::make_shared<GetGuildRequest>();
    // Set before sending, so that an answer handled inside SendRequest would still clear it last.
    // Set afterwards, it could stay true and stop all later syncs.
    syncPending = true;
    // Cleared on any response and not only on success, so a failed sync is tried again at a later
    // tick.
    request->OnAnyResponse.Add(this, [this] { syncPending = false; });
    server->SendRequest(request);
}

std::shared_ptr<GuildHallUIWindowAsset> GuildHallUIWindowAsset::CreateAndShowInScene() {
    if (InGuild()) return Show();
    // The caller gets a real, non-null asset here too, but one that was never shown.
    return std::make_shared<GuildHallUIWindowAsset>();
}

void GuildMemberListHeaders::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void GuildMemberListHeaders::Awake() {
    // Pairs each header with its sort key. The click handlers copy the key, since this array is
    // gone once Awake returns.
    const std::pair<ColumnHeader*, GuildMemberSorts> headers[] = {
        {nameHeader.Get(), GuildMemberSorts::Name},
        {levelHeader.Get(), GuildMemberSorts::Level},
        {loginHeader.Get(), GuildMemberSorts::Login},
        {rankHeader.Get(), GuildMemberSorts::Rank}};
    for (const auto& [header, key] : headers)
        if (auto* button = header->Button()) button->OnClick.Add(this, [this, key] { Click(key); });
    // The starting sort has to be drawn here: SetSortingState ignores a sort equal to the stored
    // one, so it would never draw the initial state.
    ShowIndicators();
}

// The column already sorted by flips its direction; another column starts ascending. From Name
// ascending, a click on Level gives Level ascending, and a second click on Level reverses it.
void GuildMemberListHeaders::Click(GuildMemberSorts key) {
    SetSortingState(key == sorting.first ? Sorting{key, SortOrder_EXT::Reverse(sorting.second)}
                                         : Sorting{key, SortOrder::Ascending});
}

void GuildMemberListHeaders::SetSortingState(Sorting value) {
    if (value == sorting) return;
    // Stored before the event is raised, because the hall's listener reads SortingState() while it
    // rebuilds the roster.
    sorting = value;
    ShowIndicators();
    OnSortingChanged.Raise();
}

// Visits all four headers so that the column sorted by before loses its mark: each header but the
// current one is given no order.
void GuildMemberListHeaders::ShowIndicators() {
    const std::pair<ColumnHeader*, GuildMemberSorts> headers[] = {
        {nameHeader.Get(), GuildMemberSorts::Name},
        {levelHeader.Get(), GuildMemberSorts::Level},
        {loginHeader.Get(), GuildMemberSorts::Login},
        {rankHeader.Get(), GuildMemberSorts::Rank}};
    for (const auto& [header, key] : headers)
        if (auto* indicator = header->Indicator())
            indicator->SetOrder(key == sorting.first ? std::optional(sorting.second) : std::nullopt);
}

std::vector<GuildRosterData> GuildMemberListHeaders::Sort(std::vector<GuildRosterData> roster,
                                                          Sorting sorting) {
    const auto [key, order] = sorting;
    // A strict "comes before" for the ascending order. For Login that puts the member absent
    // longest first, and for Rank the lowest rank value.
    const auto before = [key](const GuildRosterData& a, const GuildRosterData& b) {
        switch (key) {
            case GuildMemberSorts::Name:
                return a.charName < b.charName;
            case GuildMemberSorts::Level:
                return a.playerLevel < b.playerLevel;
            case GuildMemberSorts::Login:
                return a.lastLoginDate < b.lastLoginDate;
            default:
                return static_cast<int>(a.rank) < static_cast<int>(b.rank);
        }
    };
    // Descending swaps the arguments instead of reversing an ascending result, which would also
    // reverse ties. With levels A 5, B 9, C 5 this gives B, A, C; a reversed list would give B, C,
    // A.
    if (order == SortOrder::Descending)
        std::ranges::stable_sort(roster, [&](const auto& a, const auto& b) { return before(b, a); });
    else
        std::ranges::stable_sort(roster, before);
    return roster;
}

void GuildRosterSummary::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

std::string GuildRosterSummary::LoginText(DateTime lastLogin, DateTime now) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - lastLogin).count();
    // Clamped while still 64 bits wide, so the narrowing below cannot overflow. A log-in 3 seconds
    // ahead of now gives -3 and is read as 0; a very old date stops at the 32-bit maximum, about
    // 68 years.
    const auto clamped = std::clamp<std::int64_t>(seconds, 0, std::numeric_limits<std::int32_t>::max());
    return TimeUtil::HighestTimeInterval(static_cast<std::int32_t>(clamped), false,
                                         TimeUtil::DetailLevel::Hours);
}

void GuildRosterSummary::Set(const GuildRosterData& member,
                             const std::optional<std::vector<std::string>>& rankNames, bool canChangeRank,
                             bool canKick) {
    // The ID and name are copied because the kick box and the requests need them long after this
    // call, when the member reference may no longer be valid.
    charID = member.charID;
    shownName = member.charName;
    charName->SetText(member.charName);
    level->SetText(std::to_string(member.playerLevel));
    loginDate->SetText(LoginText(member.lastLoginDate, ServerTime::Now()));
    // The old listener goes before the dropdown is refilled. Setting the same row again would
    // otherwise leave two listeners, and one choice would send two requests.
    rankDropdown->OnValueChanged.RemoveOwner(this);

    // With five names, rank value 3 gives index 2: it has a name, and 2 + 1 < 5 makes it
    // choosable. Value 5 gives index 4, which has a name but is last, so it is shown as plain
    // text. Value 0 gives -1 and has no name.
    const int index = static_cast<int>(member.rank) - 1;
    const std::size_t names = rankNames ? rankNames->size() : 0;
    const bool known = index >= 0 && static_cast<std::size_t>(index) < names;
    // The leader's rank cannot be given, so it is never a choice; neither is a rank the list lacks.
    const bool choosable = canChangeRank && member.rank != GuildRank::Leader && known &&
                           static_cast<std::size_t>(index) + 1 < names;
    // Exactly one of the label and the dropdown is active, so the rank never appears twice.
    rank->Owner().SetActive(!choosable);
    rankDropdown->Owner().SetActive(choosable);
    // Forgets the kick entry of an earlier Set; -1 matches no option a player can pick.
    kickIndex = -1;
    if (!choosable) {
        rank->SetText(known ? (*rankNames)[static_cast<std::size_t>(index)] : std::string());
        return;
    }
    // Leaves out the last name, the highest rank. Being choosable means there are at least two
    // names, so the range is never empty or reversed.
    std::vector<std::string> options(rankNames->begin(), rankNames->end() - 1);
    if (canKick && member.charID != PlayerState::Current().character.ID.value_or("")) {
        // The kick takes the position just past the ranks: with five names there are four rank
        // options, 0 to 3, and the kick is 4. A viewer's own row gets no such entry.
        kickIndex = static_cast<int>(options.size());
        options.emplace_back(KICK);
    }
    rankDropdown->ClearOptions();
    rankDropdown->AddOptions(options);
    rankDropdown->SetInteractable(true);
    // Set without notifying, and with the listener added only afterwards, so that filling a row is
    // never taken for a player's choice.
    rankDropdown->SetValueWithoutNotify(index);
    // The rank to return to when a change is refused or cancelled. Only Set updates it, so it
    // stays at the last rank given by the roster.
    oldValue = index;
    rankDropdown->OnValueChanged.Add(this, &GuildRosterSummary::OnRankChange);
}

// Undoes a choice that was not carried out. Restoring the value without notifying keeps
// OnRankChange from running again and sending the old rank as a new request.
void GuildRosterSummary::PutBack() {
    if (!rankDropdown) return;
    rankDropdown->SetValueWithoutNotify(oldValue);
    rankDropdown->SetInteractable(true);
}

void GuildRosterSummary::OnRankChange(int index) {
    // Locked at once so that no second choice can be made while the box is open or a request is on
    // its way. PutBack or the answer to the request unlocks it.
    rankDropdown->SetInteractable(false);
    // The kick is its entry past the ranks, whatever a rank happens to be called.
    if (index == kickIndex) {
        auto box = MessageBoxUIAsset::ShowInScene(
            "Kick player",
            "Are you sure you want to kick " + engine::RichText::Escape(shownName) + " from guild?", "Yes",
            "No");
        // Shared by the two handlers below, which outlive this call. It tells a box closed after
        // "Yes" from one dismissed, so only the latter puts the old rank back.
        auto kicking = std::make_shared<bool>(false);
        box->OnOkayEvent.Add(this, [this, kicking] {
            *kicking = true;
            Kick();
        });
        box->OnCloseEvent.Add(this, [this, kicking] {
            if (!*kicking) PutBack();
        });
        return;
    }
    // Turns the option's position back into a rank, the reverse of the minus one in Set: option 2
    // is rank value 3.
    SetRank(static_cast<GuildRank>(index + 1));
}

void GuildRosterSummary::Kick() {
    const auto cache = GuildCache::Current();
    const auto guildID = cache ? cache->cachedGuild.GuildID.value_or("") : std::string();
    auto request = std::make_shared<KickPlayerFromGuildRequest>(guildID, charID);
    // Copies the ID instead of reading the field later, since the row may show another member by
    // the time the answer comes.
    request->OnSuccess.Add(this, [kicked = charID] {
        // Only a kick that the game server made is repeated in the chat's guild room.
        if (auto* chat = Chat()) chat->KickUserFromGuildRoom(kicked);
    });
    // A refused kick leaves the dropdown standing on the kick entry, so the old rank must be put
    // back besides showing the error.
    request->OnError.Add(this,
                         [this](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
                             ShowServerError(code, reason);
                             PutBack();
                         });
    request->OnAnyResponse.Add(this, [this] {
        if (rankDropdown) rankDropdown->SetInteractable(true);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

// Nothing is stored on success: the dropdown already shows the picked rank, and oldValue follows
// when Set next fills the row.
void GuildRosterSummary::SetRank(GuildRank newRank) {
    auto request = std::make_shared<SetGuildRankForPlayerRequest>(charID, newRank);
    request->OnError.Add(this,
                         [this](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
                             ShowServerError(code, reason);
                             PutBack();
                         });
    request->OnAnyResponse.Add(this, [this] {
        if (rankDropdown) rankDropdown->SetInteractable(true);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void GuildHallWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("GuildList", [] { GuildListWindowAsset::CreateAndShowInScene(); });
    fields.Action("Invite", [] { Windows::Open(ScreenWindows::GUILD_INVITE_BY_NAME); });
    fields.Action("Applications", [] { Windows::Open(ScreenWindows::GUILD_APPLICATION_LIST); });
    fields.Action("Permissions", [] { Windows::Open(ScreenWindows::GUILD_PERMISSIONS); });
    fields.Action("Leave", [this] {
        auto box = MessageBoxUIAsset::ShowInScene("Leave", "Are you sure you want to leave the guild?",
                                                  "Leave", "Cancel");
        // The request is sent only from the box's okay event; cancelling does nothing.
        box->OnOkayEvent.Add(this, [this] { Leave(); });
    });
}

std::string GuildHallWindow::ExperienceText(const GuildSettingsData& settings, std::int32_t level,
                                            std::int64_t totalXp) {
    // The largest 64-bit value stands for a level the table does not have, so it must be ruled out
    // before it is used in arithmetic. With 1000 needed for this level and 3000 for the next, a
    // total of 1300 gives 1300 - 1000 = 300 and 3000 - 1000 = 2000, shown as "300/2000".
    const auto reached = GetXpRequiredToUnlockLevel(settings, level);
    const auto next = GetXpRequiredToUnlockLevel(settings, level + 1);
    const bool reachedKnown = reached != std::numeric_limits<std::int64_t>::max();
    // Without a known start for the level nothing is subtracted and the whole total is shown;
    // taking away the marker value would give a huge negative number. At a known last level the
    // start is still subtracted, so 1300 with 1000 reached reads "300".
    const auto within = totalXp - (reachedKnown ? reached : 0);
    // The table names nothing past its last level: there is no target to show.
    if (next == std::numeric_limits<std::int64_t>::max() || !reachedKnown) return std::to_string(within);
    return std::to_string(within) + "/" + std::to_string(next - reached);
}

void GuildHallWindow::OnSetup() {
    // Reset on each setup, or a window closed before could not close itself again.
    closing = false;
    Listen(guildMemberListHeaders->OnSortingChanged, &GuildHallWindow::RebuildRoster);
    if (const auto cache = GuildCache::Current()) {
        Listen(cache->OnRosterChanged, &GuildHallWindow::RebuildRoster);
        Listen(cache->OnGuildChanged, &GuildHallWindow::RefreshHeader);
    }
    const auto cache = GuildCache::Current();
    // Current data is drawn straight away; otherwise the roster is fetched first and drawn on
    // success. Either way RefreshHeader also fills the rows.
    if (cache && cache->IsInGuild() && cache->IsRosterUpToDate())
        RefreshHeader();
    else
        GetUpdatedRoster([this] { RefreshHeader(); });
}

// True tells the caller to stop, because there is no guild left to draw.
bool GuildHallWindow::CloseIfNotInGuild() {
    if (InGuild()) return false;
    if (!closing) {
        // Set before closing, so that several cache events, or one raised during the close, still
        // lead to a single CloseWindow.
        closing = true;
        CloseWindow();
    }
    return true;
}

// The callback runs only on success. Without a guild ID there is nothing to ask for and it is
// dropped; after an error the server's message is shown instead.
void GuildHallWindow::GetUpdatedRoster(std::function<void()> onSuccess) {
    const auto cache = GuildCache::Current();
    if (!cache || !cache->cachedGuild.GuildID) return;
    auto request = std::make_shared<GetGuildRosterRequest>(*cache->cachedGuild.GuildID);
    request->OnSuccess.Add(this, [onSuccess = std::move(onSuccess)] {
        if (onSuccess) onSuccess();
    });
    request->OnError.Add(this, [](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        ShowServerError(code, reason);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void GuildHallWindow::RefreshHeader() {
    if (CloseIfNotInGuild()) return;
    // The cache can be used without a null test here because the check above has just found the
    // player in a guild.
    const auto& guild = GuildCache::Current()->cachedGuild;
    // The name is the founder's own text; the label shows it as written.
    guildName->SetText(guild.Name);
    guildLevel->SetText("Level: " + std::to_string(guild.Level));
    const auto& settings = Codex::GuildSettings().Content();
    // Until the guild settings are there the experience stays blank, as the level's bounds come
    // from them.
    guildExp->SetText(settings ? ExperienceText(*settings, guild.Level, guild.TotalXp) : std::string());
    // The rows depend on the guild as well, through its rank names, member cap and the viewer's
    // permissions, so a changed guild redraws them too.
    RebuildRoster();
}

void GuildHallWindow::RebuildRoster() {
    if (CloseIfNotInGuild()) return;
    const auto cache = GuildCache::Current();
    // A stale roster is not drawn: it is fetched, and this method starts over on success, checking
    // membership again since that may have changed meanwhile.
    if (!cache->IsRosterUpToDate()) {
        GetUpdatedRoster([this] { RebuildRoster(); });
        return;
    }
    const auto& guild = cache->cachedGuild;
    memberCount->SetText(FormatComposite("Members: {0}/{1}", cache->cachedRoster.size(), guild.MemberCap()));
    // The permissions and rank names are worked out once, before the rows are filled, so all rows
    // of one rebuild agree.
    const bool canChangeRank = guild.IsPermittedMember(GuildPermission::ChangeRank);
    const bool canKick = guild.IsPermittedMember(GuildPermission::KickMember);
    const auto rankNames = OrderedRankNames(guild);
    guildMembers->Show<GuildRosterSummary>(
        GuildMemberListHeaders::Sort(cache->cachedRoster, guildMemberListHeaders->SortingState()),
        [&](GuildRosterSummary& row, const GuildRosterData& member) {
            row.Set(member, rankNames, canChangeRank, canKick);
        });
}

void GuildHallWindow::Leave() {
    auto request = std::make_shared<LeaveGuildRequest>();
    request->OnLeave.Add(this, [this] {
        // The chat's guild room is left only once the leave has gone through, so a refused request
        // keeps the player in it.
        if (auto* chat = Chat()) chat->LeaveGuildRoom();
        // Closes through the shared check, so it does nothing if a cache event has already closed
        // the window.
        CloseIfNotInGuild();
    });
    request->OnError.Add(this, [](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        ShowServerError(code, reason);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void RegisterGuildHallTypes(engine::Application& app) {
    auto& types = app.Types();
    types.Register<GuildSceneRoot>();
    RegisterWindow<GuildHallWindow>(app);
    types.Register<GuildMemberListHeaders>();
    types.Register<GuildRosterSummary>();
}

}  // namespace corvel
