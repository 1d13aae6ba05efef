/*
 * Builds the client's guild requests and brings their successful answers into the guild cache. A
 * constructor picks a command and fills the payload that the base class keeps as varnObject; later
 * the matching HandleSuccessfulResponse reads the answer, changes the cache, and raises an event
 * where the request has one. Names, ranks and messages are cached as the answer gives them, not as
 * they were sent. Handlers that do both write the cache first and raise the event after it, so a
 * listener that reads the cache finds the new state.
 */
#include "social/guild/GuildRequests.h"

#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "data/inventory/Inventory.h"
#include "data/time/ServerTime.h"
#include "engine/core/Enum.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/util/Enum.h"
#include "social/guild/GuildCache.h"

namespace corvel {

namespace {

using P = ParameterConstants;
using VarnObjectExtensions::GetDeserializedObject;
using VarnObjectExtensions::PutSerializedObject;

// Returns a new object on each call, because the constructors write their parameters into it; a
// shared one would carry keys from one request to the next.
std::shared_ptr<VarnObject> NewPayload() {
    return std::make_shared<VarnObject>();
}

// The handlers pass the raw pointer on and hold the shared pointer only until they return, so a
// listener that needs the state later has to copy it. A null result stands for an answer without a
// guild state.
std::shared_ptr<GuildStateData> ReadGuildState(const VarnObject& payload) {
    return GetDeserializedObject<std::shared_ptr<GuildStateData>>(payload, P::GUILD_STATE);
}

/// Runs the change on the root's guild cache; a request answered after the root was cleared changes nothing.
template <class Change>
void WithCache(Change&& change) {
    // The change runs before WithCache returns, which is why the handlers can let their lambdas
    // capture locals by reference.
    if (const auto cache = GuildCache::Current()) change(*cache);
}

}  // namespace

GetGuildRequest::GetGuildRequest()
    : ClientRequestWithResponseHandler(std::string(GuildCommands::GET_GUILD), NewPayload()) {}

void GetGuildRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto state = ReadGuildState(payload);
    // A null state is passed on as well: that is how the cache learns that the player has no
    // guild, by the same call that LeaveGuildRequest makes with nullptr.
    WithCache([&](GuildCache& cache) { cache.UpdateCachedGuild(state.get()); });
    OnReceive.Raise(state.get());
}

GetGuildRosterRequest::GetGuildRosterRequest(std::string id)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::GET_GUILD_ROSTER), NewPayload()),
      guildID(std::move(id)) {
    // Reads the member, not the parameter: id was moved from in the initializer list and can no
    // longer be relied on to hold the ID.
    varnObject->PutUtfString(P::GUILD_ID, guildID);
}

void GetGuildRosterRequest::HandleErrorResponse(std::int16_t code, const Reason&) {
    // Only the code is looked at, and no event is raised, so a listener of OnGetGuildRoster hears
    // nothing of a failure.
    ErrorHandlingUtil::HandleIfGuildSyncError(code);
}

void GetGuildRosterRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto roster = GetDeserializedObject<std::vector<GuildRosterData>>(payload, P::GUILD_ROSTER);
    // A roster without lines goes in as a pointer to an empty vector, not as null.
    WithCache([&](GuildCache& cache) { cache.UpdateCachedRoster(&roster); });
    OnGetGuildRoster.Raise(roster);
}

GetGuildApplicationsRequest::GetGuildApplicationsRequest()
    : ClientRequestWithResponseHandler(std::string(GuildCommands::GET_GUILD_APPLICATIONS), NewPayload()) {}

void GetGuildApplicationsRequest::HandleErrorResponse(std::int16_t code, const Reason&) {
    ErrorHandlingUtil::HandleIfGuildSyncError(code);
}

void GetGuildApplicationsRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto applications =
        GetDeserializedObject<std::vector<GuildApplicationData>>(payload, P::GUILD_APPLICATIONS);
    WithCache([&](GuildCache& cache) { cache.UpdateCachedApplicationList(&applications); });
    OnReceive.Raise(applications);
}

CreateGuildRequest::CreateGuildRequest(const std::string& guildName)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::CREATE_GUILD), NewPayload()) {
    varnObject->PutUtfString(P::GUILD_NAME, guildName);
}

void CreateGuildRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto state = ReadGuildState(payload);
    WithCache([&](GuildCache& cache) { cache.UpdateCachedGuild(state.get()); });
    // The inventory is brought up to date before OnCreate, so listeners see it as it is after the
    // creation. An answer without a save result leaves the inventory alone; the guild has been
    // cached either way.
    if (const auto result =
            GetDeserializedObject<std::shared_ptr<InventorySaveResult>>(payload, P::INVENTORY_SAVE_RESULT))
        Corvel2::Instance().inventory().UpdateInventoryState(*result);
    OnCreate.Raise(state.get());
}

JoinGuildRequest::JoinGuildRequest(const std::string& guildID)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::JOIN_GUILD), NewPayload()) {
    varnObject->PutUtfString(P::GUILD_ID, guildID);
}

void JoinGuildRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto state = ReadGuildState(payload);
    WithCache([&](GuildCache& cache) { cache.UpdateCachedGuild(state.get()); });
    OnJoin.Raise(state.get());
}

// Shares JoinGuildRequest's command and differs from it only by the message key, which is written
// even for an empty message.
ApplyToGuildRequest::ApplyToGuildRequest(const std::string& guildID, const std::string& message)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::JOIN_GUILD), NewPayload()) {
    varnObject->PutUtfString(P::GUILD_ID, guildID);
    varnObject->PutUtfString(P::GUILD_APPLICATION_MESSAGE, message);
}

// Applying does not make the player a member, so neither the payload nor the cache is touched;
// OnApply only reports that the request was answered.
void ApplyToGuildRequest::HandleSuccessfulResponse(const VarnObject&) {
    OnApply.Raise();
}

LeaveGuildRequest::LeaveGuildRequest()
    : ClientRequestWithResponseHandler(std::string(GuildCommands::LEAVE_GUILD), NewPayload()) {}

void LeaveGuildRequest::HandleSuccessfulResponse(const VarnObject&) {
    // Null clears the guild without anything being read from the payload.
    WithCache([](GuildCache& cache) { cache.UpdateCachedGuild(nullptr); });
    OnLeave.Raise();
}

ListGuildsRequest::ListGuildsRequest(std::int32_t currentPage, std::int32_t guildsPerPage,
                                     const GuildListFilterData& filterData, GuildSort guildSort,
                                     SortOrder sortOrder)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::LIST_GUILDS), NewPayload()) {
    // Page number and page size go out as given, so the caller has to keep to the page numbering
    // that the server uses.
    varnObject->PutInt(P::GUILD_CURRENT_PAGE, currentPage);
    varnObject->PutInt(P::GUILDS_PER_PAGE, guildsPerPage);
    // The sort key and the filter go through the serializer, while the sort order is sent as the
    // enum's number. Renumbering SortOrder would therefore change what goes out.
    PutSerializedObject(*varnObject, P::GUILD_SORT, guildSort);
    PutSerializedObject(*varnObject, P::GUILD_FILTER, filterData);
    varnObject->PutInt(ParameterConstants::SORT_ORDER, static_cast<std::int32_t>(sortOrder));
}

void ListGuildsRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto guilds = GetDeserializedObject<std::vector<GuildDisplayData>>(payload, P::GUILDS);
    const auto total = payload.GetLong(P::GUILDS_TOTAL_NUM);
    std::optional<DateTime> lastJoined;
    // The date is read only when its key is there, so an absent one reaches the listeners as an
    // empty optional rather than as some default date.
    if (payload.ContainsKey(P::GUILD_LAST_JOINED))
        lastJoined = GetDeserializedObject<DateTime>(payload, P::GUILD_LAST_JOINED);
    // Nothing is cached here: the page lives until the handler returns, so a listener copies what
    // it wants to show later.
    OnGetList.Raise(guilds, total, lastJoined);
}

DecideGuildApplicationRequest::DecideGuildApplicationRequest(std::string applicant, bool approve)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::DECIDE_GUILD_APPLICATION), NewPayload()),
      applicantID(std::move(applicant)),
      approved(approve) {
    // Both values are kept as members because HandleSuccessfulResponse needs them again and takes
    // neither from the answer.
    varnObject->PutUtfString(P::GUILD_APPLICANT_ID, applicantID);
    varnObject->PutBool(P::GUILD_APPLICATION_APPROVED, approved);
}

void DecideGuildApplicationRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    // Fetched once and checked at each use instead of going through WithCache, as rejection and
    // approval take different steps and the events are raised even without a cache.
    const auto cache = GuildCache::Current();
    // The application leaves the list whichever way it was decided, and before either event, so a
    // listener that redraws the list no longer finds it.
    if (cache) cache->RemoveApplicationByApplicantID(applicantID);
    if (!approved) {
        OnReject.Raise();
        return;
    }
    // The flag is only passed on to OnApprove and does not steer the cache steps below.
    const bool success = payload.GetBool(P::SUCCESS);
    const auto state = ReadGuildState(payload);
    // An answer without the guild state says nothing of the guild: storing it as "no guild" would throw
    // the officer out of the guild scene, so the cached guild stays.
    if (cache && state) cache->UpdateCachedGuild(state.get());
    // An approval can add a member whom the cached roster lacks, and no roster is read from this
    // answer, so the old one is invalidated rather than edited.
    if (cache) cache->InvalidateRoster();
    OnApprove.Raise(success, state.get());
}

KickPlayerFromGuildRequest::KickPlayerFromGuildRequest(const std::string& guildID, const std::string& charID)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::KICK_PLAYER), NewPayload()) {
    varnObject->PutUtfString(P::GUILD_ID, guildID);
    varnObject->PutUtfString(P::CHAR_ID, charID);
}

void KickPlayerFromGuildRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    // The ID comes from the answer, not from the request, and may be absent; then the copied
    // roster goes back unchanged.
    const auto kicked = payload.GetUtfString(P::CHAR_ID);
    WithCache([&](GuildCache& cache) {
        // Works on a copy, so that the change enters the cache through UpdateCachedRoster, as a
        // freshly fetched roster does.
        auto roster = cache.cachedRoster;
        if (kicked) {
            // Compares by charID and removes the first match only. With lines a, b, c and b
            // kicked, a and c stay in that order. An ID that is not listed gives end(), which must
            // not be passed to erase.
            const auto it = std::ranges::find(roster, *kicked, &GuildRosterData::charID);
            if (it != roster.end()) roster.erase(it);
        }
        cache.UpdateCachedRoster(&roster);
    });
}

SendGuildInviteRequest::SendGuildInviteRequest(const std::string& guildID,
                                               const std::optional<std::string>& charID,
                                               const std::optional<std::string>& charName)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::SEND_GUILD_INVITE), NewPayload()) {
    varnObject->PutUtfString(P::GUILD_ID, guildID);
    // Only keys that have a value are written: a name without an ID sends GUILD_ID and CHAR_NAME,
    // and both together send all three keys.
    if (charID) varnObject->PutUtfString(P::CHAR_ID, *charID);
    if (charName) varnObject->PutUtfString(P::CHAR_NAME, *charName);
}

SetGuildAnnouncementRequest::SetGuildAnnouncementRequest(const std::string& message)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::SET_ANNOUNCEMENT), NewPayload()) {
    varnObject->PutUtfString(P::MESSAGE, message);
}

void SetGuildAnnouncementRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    // An answer without a message counts as an empty text.
    const auto message = payload.GetUtfString(P::MESSAGE).value_or(std::string());
    WithCache([&](GuildCache& cache) {
        // An unchanged text returns early to keep the old change time. If "Raid at 8" is set
        // twice, the first answer stamps the time and the second changes nothing.
        if (message == cache.cachedGuild.AnnouncementMessage) return;
        cache.cachedGuild.AnnouncementMessage = message;
        cache.cachedGuild.LastAnnouncementMessageChange = ServerTime::Now();
    });
}

SetGuildRecruitmentRequest::SetGuildRecruitmentRequest(const std::string& message)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::SET_RECRUITMENT), NewPayload()) {
    varnObject->PutUtfString(P::MESSAGE, message);
}

void SetGuildRecruitmentRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto message = payload.GetUtfString(P::MESSAGE).value_or(std::string());
    // No change time is kept for this text, so it is overwritten without the comparison that the
    // announcement needs.
    WithCache([&](GuildCache& cache) { cache.cachedGuild.RecruitmentMessage = message; });
}

SetGuildEntryRequest::SetGuildEntryRequest(GuildEntryProcess entryProcess)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::SET_ENTRY), NewPayload()) {
    PutSerializedObject(*varnObject, P::GUILD_ENTRY_PROCESS, entryProcess);
}

void SetGuildEntryRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto entry = GetDeserializedObject<GuildEntryProcess>(payload, P::GUILD_ENTRY_PROCESS);
    WithCache([&](GuildCache& cache) { cache.cachedGuild.UpdateEntryProcess(entry); });
}

SetGuildRankForPlayerRequest::SetGuildRankForPlayerRequest(const std::string& charID, GuildRank rank)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::SET_RANK_FOR_PLAYER), NewPayload()) {
    // The rank travels as its enum name and the handler parses a name back, so renaming a
    // GuildRank value changes what is sent and what is understood.
    varnObject->PutUtfString(P::GUILD_RANK, engine::EnumName(rank));
    varnObject->PutUtfString(P::CHAR_ID, charID);
}

void SetGuildRankForPlayerRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto charID = payload.GetUtfString(P::CHAR_ID).value_or(std::string());
    // A missing or unknown rank name becomes GuildRank::None, which is then written to the
    // member's line and passed to the listeners.
    const auto rank = Enum<GuildRank>::TryParse(payload.GetUtfString(P::GUILD_RANK).value_or(std::string()),
                                                GuildRank::None);
    WithCache([&](GuildCache& cache) {
        auto roster = cache.cachedRoster;
        // Unlike the kick, this goes over all lines and does not stop at the first match. Without
        // a match the roster goes back as it was, and OnSetRankSuccess is still raised.
        for (auto& line : roster)
            if (line.charID == charID) line.rank = rank;
        cache.UpdateCachedRoster(&roster);
    });
    OnSetRankSuccess.Raise(rank, charID);
}

SetGuildRankNamesRequest::SetGuildRankNamesRequest(const OrderedMap<GuildRank, std::string>& names)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::SET_RANK_NAMES), NewPayload()) {
    PutSerializedObject(*varnObject, P::GUILD_RANK_NAMES, names);
}

void SetGuildRankNamesRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    // The optional is handed on as it was read, so UpdateGuildRankData is also called when it is
    // empty.
    const auto ranks = GetDeserializedObject<std::optional<GuildRankData>>(payload, P::GUILD_RANK_DATA);
    WithCache([&](GuildCache& cache) { cache.cachedGuild.UpdateGuildRankData(ranks); });
}

SetGuildRankPermissionsRequest::SetGuildRankPermissionsRequest(
    GuildRank guildRank, const OrderedMap<GuildPermission, bool>& permissions)
    : ClientRequestWithResponseHandler(std::string(GuildCommands::SET_RANK_PERMISSIONS), NewPayload()) {
    varnObject->PutUtfString(P::GUILD_RANK, engine::EnumName(guildRank));
    PutSerializedObject(*varnObject, P::GUILD_RANK_PERMISSIONS, permissions);
}

void SetGuildRankPermissionsRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    // Reads the same key as the handler for rank names, so new permissions and new names reach the
    // cache by the same call.
    const auto ranks = GetDeserializedObject<std::optional<GuildRankData>>(payload, P::GUILD_RANK_DATA);
    WithCache([&](GuildCache& cache) { cache.cachedGuild.UpdateGuildRankData(ranks); });
}

}  // namespace corvel
