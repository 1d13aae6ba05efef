/*
 * Declares the guild side of the client's requests, each a final class over
 * ClientRequestWithResponseHandler that hands a name from GuildCommands to the base. The
 * constructor takes all the input, so a request is complete once built; the caller adds listeners
 * to the public events, where there are any, before sending it. Answers arrive through the
 * protected overrides. Requests without an event show their result only in the guild cache, or not
 * at all in the case of an invitation.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/social/GuildRecords.h"
#include "engine/core/Event.h"
#include "foundation/util/DateTime.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

// Command names shared with the server, so a change here needs the same change there. They are
// views of literals, and the constructors copy them into a std::string for the base class.
struct GuildCommands {
    static constexpr std::string_view GET_GUILD = "guild_gt";
    static constexpr std::string_view GET_GUILD_ROSTER = "guild_gt_rstr";
    static constexpr std::string_view GET_GUILD_APPLICATIONS = "guildapp_gt";
    static constexpr std::string_view CREATE_GUILD = "guild_crt";
    /// Joins an open guild, or applies to one when a message comes with it.
    static constexpr std::string_view JOIN_GUILD = "guild_jn";
    static constexpr std::string_view LEAVE_GUILD = "guild_lv";
    static constexpr std::string_view LIST_GUILDS = "guild_lst";
    static constexpr std::string_view DECIDE_GUILD_APPLICATION = "guildapp_dec";
    static constexpr std::string_view KICK_PLAYER = "guild_kck";
    static constexpr std::string_view SEND_GUILD_INVITE = "guild_nvt";
    static constexpr std::string_view SET_ANNOUNCEMENT = "guild_st_announce";
    static constexpr std::string_view SET_RECRUITMENT = "guild_st_rcrt";
    static constexpr std::string_view SET_ENTRY = "guild_st_entry";
    static constexpr std::string_view SET_RANK_FOR_PLAYER = "guild_st_rnk";
    static constexpr std::string_view SET_RANK_NAMES = "guild_st_rnks";
    static constexpr std::string_view SET_RANK_PERMISSIONS = "guild_st_perms";
};

/// "guild_gt": the player's guild; an answer without a guild state means the player is in none.
class GetGuildRequest final : public ClientRequestWithResponseHandler {
public:
    GetGuildRequest();
    // The pointer is null when the player is in no guild, and it is only good during the call.
    engine::Event<const GuildStateData*> OnReceive;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "guild_gt_rstr": one display line per member.
class GetGuildRosterRequest final : public ClientRequestWithResponseHandler {
public:
    explicit GetGuildRosterRequest(std::string guildID);
    // The list is a local of the handler, so the reference ends when the handler returns.
    engine::Event<const std::vector<GuildRosterData>&> OnGetGuildRoster;
    // Const, so it stays equal to the ID that the constructor wrote into the payload.
    const std::string guildID;

protected:
    void HandleErrorResponse(std::int16_t code, const Reason& reason) override;
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "guildapp_gt": the guild's pending applications.
class GetGuildApplicationsRequest final : public ClientRequestWithResponseHandler {
public:
    GetGuildApplicationsRequest();
    // Raised on success only; an error goes to HandleErrorResponse, which raises nothing.
    engine::Event<const std::vector<GuildApplicationData>&> OnReceive;

protected:
    void HandleErrorResponse(std::int16_t code, const Reason& reason) override;
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "guild_crt": founds a guild, paying its creation cost.
class CreateGuildRequest final : public ClientRequestWithResponseHandler {
public:
    explicit CreateGuildRequest(const std::string& guildName);
    // Raised last, after the guild cache and the inventory have been updated. The state is null if
    // the answer had none.
    engine::Event<const GuildStateData*> OnCreate;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

// "guild_jn" without a message: enters a guild, whose state from the answer then becomes the
// cached guild.
class JoinGuildRequest final : public ClientRequestWithResponseHandler {
public:
    explicit JoinGuildRequest(const std::string& guildID);
    engine::Event<const GuildStateData*> OnJoin;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

// "guild_jn" with a message: asks to be let in. It is a class of its own because its success has
// another meaning: no guild state is read, and the event carries nothing.
class ApplyToGuildRequest final : public ClientRequestWithResponseHandler {
public:
    ApplyToGuildRequest(const std::string& guildID, const std::string& message);
    engine::Event<> OnApply;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

// "guild_lv": takes no guild ID, and empties the cached guild before OnLeave is raised.
class LeaveGuildRequest final : public ClientRequestWithResponseHandler {
public:
    LeaveGuildRequest();
    engine::Event<> OnLeave;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "guild_lst": one page of the guilds that pass the filter.
class ListGuildsRequest final : public ClientRequestWithResponseHandler {
public:
    ListGuildsRequest(std::int32_t currentPage, std::int32_t guildsPerPage,
                      const GuildListFilterData& filterData, GuildSort guildSort, SortOrder sortOrder);
    // Passes the page, the total that the server reports, which is not the length of the page, and
    // the last join date, empty when the answer has none.
    engine::Event<const std::vector<GuildDisplayData>&, std::int64_t, std::optional<DateTime>> OnGetList;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "guildapp_dec": accepts or turns down an application.
class DecideGuildApplicationRequest final : public ClientRequestWithResponseHandler {
public:
    DecideGuildApplicationRequest(std::string applicantID, bool approved);
    // The flag is the answer's own success value. The state can be null even after an approval, so
    // check it before use.
    engine::Event<bool, const GuildStateData*> OnApprove;
    // Raised instead of OnApprove when approved is false; one answer never raises both.
    engine::Event<> OnReject;
    // Kept to find the application in the cache once the answer comes, so the answer need not
    // repeat the ID.
    const std::string applicantID;
    const bool approved;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

// "guild_kck": has no event; the cached roster without the member is the only result.
class KickPlayerFromGuildRequest final : public ClientRequestWithResponseHandler {
public:
    KickPlayerFromGuildRequest(const std::string& guildID, const std::string& charID);

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "guild_nvt": invites a player by id or by name.
class SendGuildInviteRequest final : public ClientRequestWithResponseHandler {
public:
    SendGuildInviteRequest(const std::string& guildID, const std::optional<std::string>& charID,
                           const std::optional<std::string>& charName);
};

// "guild_st_announce": stores the answered text, together with the time of the change if it
// differs from the cached one.
class SetGuildAnnouncementRequest final : public ClientRequestWithResponseHandler {
public:
    explicit SetGuildAnnouncementRequest(const std::string& message);

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

// "guild_st_rcrt": stores the answered text, and an absent one as empty.
class SetGuildRecruitmentRequest final : public ClientRequestWithResponseHandler {
public:
    explicit SetGuildRecruitmentRequest(const std::string& message);

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

// "guild_st_entry": the cached entry process changes when the server has answered, not when the
// request is built.
class SetGuildEntryRequest final : public ClientRequestWithResponseHandler {
public:
    explicit SetGuildEntryRequest(GuildEntryProcess entryProcess);

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

// "guild_st_rnk": gives one member a rank and copies the answered rank into the cached roster.
class SetGuildRankForPlayerRequest final : public ClientRequestWithResponseHandler {
public:
    SetGuildRankForPlayerRequest(const std::string& charID, GuildRank rank);
    // Carries the rank and the ID from the answer. The rank is None when its name could not be
    // parsed.
    engine::Event<GuildRank, const std::string&> OnSetRankSuccess;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

// "guild_st_rnks": sends the names as one map; the cache takes the rank data that comes back, not
// this map.
class SetGuildRankNamesRequest final : public ClientRequestWithResponseHandler {
public:
    explicit SetGuildRankNamesRequest(const OrderedMap<GuildRank, std::string>& names);

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

// "guild_st_perms": covers a single rank, so changing several ranks takes one request for each.
class SetGuildRankPermissionsRequest final : public ClientRequestWithResponseHandler {
public:
    SetGuildRankPermissionsRequest(GuildRank guildRank, const OrderedMap<GuildPermission, bool>& permissions);

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

}  // namespace corvel
