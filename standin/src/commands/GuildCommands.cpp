// Guilds: founding, joining and applying, the roster and applications, ranks, permissions and the
// guild's texts. Guilds are shared by every player, so they live in the shared state; each command checks
// that the sender is a member whose rank holds the right it needs.
#include <algorithm>
#include <boost/json.hpp>
#include <cctype>
#include <limits>

#include "commands/Commands.h"
#include "commands/Guilds.h"
#include "commands/JsonArrays.h"
#include "game/CommandTable.h"
#include "game/InstanceRuns.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

namespace Codes {
// CreateGuild and JoinGuild answer with this when the sender already has a guild, and InvitePlayer
// when the invited player has one.
inline constexpr std::int16_t ALREADY_IN_GUILD = 14;
// Raised by CreateGuild alone, after comparing the wanted name with that of each stored guild.
inline constexpr std::int16_t GUILD_NAME_IN_USE = 15;
// Covers two cases: the sender is in no guild, or the guild id sent along differs from the guild
// the sender is in.
inline constexpr std::int16_t GUILD_OUT_OF_SYNC = 16;
}  // namespace Codes

// The position is the rank's number and its standing, so the order matters: 1 is Recruit and 5 is
// Leader. The checks below compare these numbers and write 5 for the leader directly, so a rank
// added or moved here means changing those checks and the loop in RankOf as well.
constexpr std::string_view RANKS[] = {"None", "Recruit", "Member", "Veteran", "Officer", "Leader"};
// These spellings are also what the rank permission lists store and what HasPermission looks for,
// and the match is exact, so renaming one cuts it off from the grants already saved.
constexpr std::string_view PERMISSIONS[] = {"None",
                                            "EditBanner",
                                            "EditRank",
                                            "ChangeAnnouncement",
                                            "KickMember",
                                            "ChangeRank",
                                            "ChangeRecruitmentStatus",
                                            "EditRecruitment",
                                            "AcceptApplications",
                                            "SummonGuildInstances",
                                            "StartCampaign",
                                            "GvG",
                                            "Invite"};
// Counted in bytes by ReadText, so a text with multi-byte characters reaches the limit with fewer
// than 500 characters.
constexpr std::size_t MAX_TEXT = 500;
// In bytes as well; the error text in SetRankNames repeats this number and has to change with it.
constexpr std::size_t MAX_RANK_NAME = 20;
// Upper bound for the page size a client may ask for in ListGuilds.
constexpr std::int64_t MAX_PAGE_SIZE = 50;

/// The rank's number, 0 for anything that names none; names match in any case.
int RankOf(std::string_view name) {
    // Starts at 1 so that "None" gives 0, just like an unknown name. For example "officer" matches
    // index 4 and gives 4, while "Captain" matches nothing and gives 0.
    for (int i = 1; i < 6; ++i)
        if (std::ranges::equal(name, RANKS[i],
                               [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return i;
    return 0;
}

// Unlike rank names, permissions must match in exact case. "None" stands in the table but is
// refused, so it can never be granted.
bool IsPermission(std::string_view name) {
    return std::ranges::find(PERMISSIONS, name) != std::end(PERMISSIONS) && name != "None";
}

// The result is a view into the character's own data, not a copy. Callers that need the id as an
// owned string, such as RegisterName and JoinGuild, copy it first.
std::string_view CharID(CommandContext& context) {
    return JsonText(context.player.Character(), "_id");
}

// Falls back to one shared empty object, so callers can look up settings without checking whether
// the entry exists and can hold the returned reference.
const boost::json::object& GuildSettings(const World& world) {
    static const boost::json::object none;
    const auto* entry = world.FindEntry("GuildSettings");
    return entry && entry->json.is_object() ? entry->json.as_object() : none;
}

// The list starts with level 1, so with caps of 10 and 15 a level 2 guild reads index 1 and gets
// 15. A level outside the list gives 0, which AddMember treats as a full guild.
std::int64_t MemberCap(const World& world, std::int64_t level) {
    const auto* caps = GuildSettings(world).if_contains("memberCountPerLevel");
    if (!caps || !caps->is_array() || level < 1 || level > std::int64_t(caps->as_array().size())) return 0;
    return JsonInt(&caps->as_array()[std::size_t(level - 1)]);
}

// Returns a copy on purpose: each guild keeps its own rank names and permissions and edits them
// later without touching the settings or other guilds.
boost::json::object DefaultRanks(const World& world) {
    const auto* ranks = GuildSettings(world).if_contains("defaultRanks");
    return ranks && ranks->is_object() ? ranks->as_object() : boost::json::object{};
}

/// Names players by id and the other way, for invitations by name and for rosters.
boost::json::object& Names(SharedState& shared) {
    return ObjectMember(GuildAndMailState(shared), "playerNames");
}

// GetGuild, CreateGuild and JoinGuild run this first, so that rosters and invitations by name find
// the character under its present name and level.
void RegisterName(CommandContext& context) {
    const auto id = std::string(CharID(context));
    const auto name = std::string(JsonText(context.player.Character(), "name"));
    auto& names = Names(context.shared);
    auto& entry = ObjectMember(names, id);
    // Leaving early when nothing differs keeps a plain read such as GetGuild from marking the
    // shared state as changed each time.
    if (JsonText(entry, "name") == name &&
        JsonInt(entry, "level") == JsonInt(context.player.Character(), "level"))
        return;
    entry["name"] = name;
    entry["level"] = JsonInt(context.player.Character(), "level");
    context.shared.changed = true;
}

// Gives the guild table and fills it with the sample guilds on first use. All lookups in the
// commands go through here, so the samples exist before any command searches, lists or founds a
// guild.
boost::json::object& Guilds(CommandContext& context) {
    // This makes the top-level members first. The references to "guilds" and the seeding flag
    // below are held together, along with the name table inside the loop, and inserting a new key
    // beside them could leave them dangling.
    auto& state = GuildAndMailState(context.shared);
    auto& guilds = ObjectMember(state, "guilds");
    auto& seeded = Member(state, "sampleGuildsSeeded");
    // A flag decides this rather than an empty table, so sample guilds that were disbanded do not
    // come back and changed ones are not overwritten.
    if (seeded.is_bool() && seeded.as_bool()) return guilds;
    for (const auto& [id, sample] : context.player.Content().SampleGuilds()) {
        const auto& record = sample.as_object();
        boost::json::object guild;
        guild["_id"] = id;
        guild["name"] = record.at("name");
        guild["level"] = JsonInt(record, "level");
        guild["totalXp"] = JsonInt(record, "totalXp");
        guild["entryProcess"] = JsonInt(record, "entryProcess");
        guild["recruitmentMessage"] = JsonText(record, "recruitmentMessage");
        guild["announcementMessage"] = JsonText(record, "announcementMessage");
        guild["lastAnnouncementMessageChange"] = context.player.NowMs();
        // Sample guilds start with the same default ranks as a guild founded by a player.
        guild["guildRanks"] = DefaultRanks(context.player.Content());
        boost::json::array members;
        for (const auto& member : record.at("members").as_array()) {
            const auto& m = member.as_object();
            members.push_back({{"charID", JsonText(m, "charID")},
                               {"rank", JsonText(m, "rank")},
                               {"joined", context.player.NowMs()}});
            // Sample members never send a command that would register them, so their names and
            // levels are entered here for the roster and for invitations by name.
            auto& name = ObjectMember(Names(context.shared), JsonText(m, "charID"));
            name["name"] = JsonText(m, "name");
            name["level"] = JsonInt(m, "level");
        }
        guild["members"] = std::move(members);
        guild["applications"] = boost::json::array();
        guilds[id] = std::move(guild);
    }
    // Set after the loop, so an exception raised by a malformed sample leaves the flag unset and
    // the next call seeds again.
    seeded = true;
    context.shared.changed = true;
    return guilds;
}

// Null when the id is unknown. The pointer leads into the shared state, so changes through it are
// changes to the stored guild, and it must not be used after guilds are added or erased.
boost::json::object* FindGuild(CommandContext& context, std::string_view guildID) {
    auto& guilds = Guilds(context);
    auto* guild = guilds.if_contains(guildID);
    return guild && guild->is_object() ? &guild->as_object() : nullptr;
}

// The pointer leads into the members array and stops being valid once a member is added or
// removed.
boost::json::object* FindMember(boost::json::object& guild, std::string_view charID) {
    for (auto& member : ArrayMember(guild, "members"))
        if (JsonText(member.as_object(), "charID") == charID) return &member.as_object();
    return nullptr;
}

/// The guild the character belongs to, or none.
boost::json::object* GuildOf(CommandContext& context, std::string_view charID) {
    // Searches every guild, as no index from character to guild is kept. The first match is enough
    // because founding, joining and accepting an application each check this function before they
    // add the character.
    for (auto& [id, guild] : Guilds(context))
        if (guild.is_object() && FindMember(guild.as_object(), charID)) return &guild.as_object();
    return nullptr;
}

// Looks the guild up from the sender's own id, so a command acts on the guild the sender really
// belongs to, whatever id the client sends.
boost::json::object& RequireOwnGuild(CommandContext& context) {
    auto* guild = GuildOf(context, CharID(context));
    if (!guild) throw CommandError(Codes::GUILD_OUT_OF_SYNC, "You are not in a guild.");
    return *guild;
}

// A stored rank that RankOf does not know counts as 0, below Recruit.
int RankOfMember(const boost::json::object& member) {
    return RankOf(JsonText(member, "rank"));
}

// Reads the list stored for the rank under "rankPermissions". Anything absent or of the wrong type
// on the way there means no permission.
bool HasPermission(const boost::json::object& guild, const boost::json::object& member,
                   std::string_view permission) {
    const auto rank = JsonText(member, "rank");
    // The leader passes before any table is read, so no edit of the rank data can lock the leader
    // out.
    if (RankOf(rank) == 5) return true;
    const auto* ranks = guild.if_contains("guildRanks");
    const auto* table =
        ranks && ranks->is_object() ? ranks->as_object().if_contains("rankPermissions") : nullptr;
    // Looked up by the spelling in RANKS rather than the stored one, so a member stored as
    // "officer" still finds the "Officer" list.
    const auto* granted =
        table && table->is_object() ? table->as_object().if_contains(RANKS[RankOf(rank)]) : nullptr;
    if (!granted || !granted->is_array()) return false;
    return std::ranges::find(granted->as_array(), boost::json::value(permission)) !=
           granted->as_array().end();
}

/// The sender's guild, when the sender's rank holds the permission.
boost::json::object& RequirePermission(CommandContext& context, std::string_view permission,
                                       boost::json::object** member = nullptr) {
    auto& guild = RequireOwnGuild(context);
    // Cannot be null here: RequireOwnGuild found this guild by finding the sender among its
    // members.
    auto* self = FindMember(guild, CharID(context));
    if (!HasPermission(guild, *self, permission))
        throw CommandError(ErrorCodes::NOT_ALLOWED, "Your rank does not have that permission.");
    // Hands out the sender's own record for callers that go on to compare ranks; KickPlayer and
    // SetRankForPlayer ask for it.
    if (member) *member = self;
    return guild;
}

/// The guild as the client reads "guildstate".
boost::json::object GuildState(const boost::json::object& guild) {
    boost::json::object state;
    // Applications are left out of this list, since any member receives this state while
    // GetApplications requires a permission. A new guild field reaches the client only when it is
    // named here.
    for (const auto key : {"_id", "name", "level", "totalXp", "entryProcess", "recruitmentMessage",
                           "announcementMessage", "lastAnnouncementMessageChange", "guildRanks", "members"})
        if (const auto* value = guild.if_contains(key)) state[key] = *value;
    return state;
}

VarnObject WithGuildState(const boost::json::object& guild) {
    VarnObject answer;
    PutJson(answer, "guildstate", GuildState(guild));
    return answer;
}

// The one place where a character enters an existing guild. It checks the cap but not whether the
// character already has a guild; callers must have asked GuildOf before.
void AddMember(CommandContext& context, boost::json::object& guild, std::string_view charID) {
    // Checked before anything is changed, so a full guild is left as it was. With a cap of 10 the
    // tenth member gets in, since 9 is below 10, and the eleventh is refused.
    if (std::int64_t(ArrayMember(guild, "members").size()) >=
        MemberCap(context.player.Content(), JsonInt(guild, "level")))
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "The guild is full.");
    ArrayMember(guild, "members")
        .push_back({{"charID", charID}, {"rank", "Recruit"}, {"joined", context.player.NowMs()}});
    // Someone who gets in by another way, for example by invitation, leaves no open application
    // behind. Only this guild's list is cleaned; applications to other guilds stay there.
    EraseIf(ArrayMember(guild, "applications"), [&](const boost::json::value& application) {
        return JsonText(application.as_object(), "charID") == charID;
    });
    // Kept outside the guild, so the time survives leaving it; ListGuilds sends it back to the
    // player.
    Member(ObjectMember(GuildAndMailState(context.shared), "lastJoined"), charID) = context.player.NowMs();
    context.shared.changed = true;
}

// Accepts "Ab1" but refuses "My Guild", because a space is neither letter nor digit.
bool IsGuildName(std::string_view name) {
    // The lambda takes unsigned char because std::isalnum is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    return name.size() >= 3 && name.size() <= 20 &&
           std::ranges::all_of(name, [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Requires the key to be present but sets no minimum length, so an empty text can be used to clear
// a message. A text of exactly the limit is accepted.
std::string ReadText(const VarnObject& parameters, std::string_view key, std::size_t limit) {
    const auto text = parameters.GetUtfString(key);
    if (!text) throw CommandError(ErrorCodes::BAD_REQUEST, "\"" + std::string(key) + "\" is missing.");
    if (text->size() > limit) throw CommandError(ErrorCodes::BAD_REQUEST, "The text is too long.");
    return *text;
}

// Having no guild is an ordinary result here, not an error: the answer is simply empty.
VarnObject GetGuild(CommandContext& context, const VarnObject&) {
    RegisterName(context);
    if (auto* guild = GuildOf(context, CharID(context))) return WithGuildState(*guild);
    return {};
}

VarnObject GetRoster(CommandContext& context, const VarnObject& parameters) {
    auto& guild = RequireOwnGuild(context);
    // The client names the guild it believes it is in. If that has changed meanwhile, it is told
    // so instead of receiving another guild's roster.
    if (JsonText(guild, "_id") != RequireText(parameters, "guildid"))
        throw CommandError(Codes::GUILD_OUT_OF_SYNC, "You are not in that guild.");
    boost::json::array roster;
    auto& names = Names(context.shared);
    for (const auto& member : ArrayMember(guild, "members")) {
        const auto& m = member.as_object();
        // Member records hold no name or level; both come from the name table, which RegisterName
        // keeps up to date.
        const auto& name = ObjectMember(names, JsonText(m, "charID"));
        // A member record carries a single time, so "joined" fills both the login and the joining
        // date.
        roster.push_back({{"charID", m.at("charID")},
                          {"charName", JsonText(name, "name")},
                          {"playerLevel", JsonInt(name, "level")},
                          {"lastLoginDate", JsonInt(m, "joined")},
                          {"rank", m.at("rank")},
                          {"joinedDate", JsonInt(m, "joined")}});
    }
    VarnObject answer;
    PutJson(answer, "guildroster", roster);
    return answer;
}

VarnObject GetApplications(CommandContext& context, const VarnObject&) {
    auto& guild = RequirePermission(context, "AcceptApplications");
    VarnObject answer;
    // Sends the stored list as it is, so the fields JoinGuild writes into an application are the
    // ones the client reads.
    PutJson(answer, "guildapps", ArrayMember(guild, "applications"));
    return answer;
}

// Checks the name, the sender's membership and then the other guilds' names, and only after that
// takes the price and stores the guild.
VarnObject CreateGuild(CommandContext& context, const VarnObject& parameters) {
    RegisterName(context);
    const auto name = RequireText(parameters, "guildname");
    if (!IsGuildName(name))
        throw CommandError(ErrorCodes::BAD_REQUEST, "A guild name is 3 to 20 letters or digits.");
    if (GuildOf(context, CharID(context))) throw CommandError(Codes::ALREADY_IN_GUILD, "Already in a guild.");
    auto& guilds = Guilds(context);
    // Names are compared in lower case, so "Wolves" blocks "wolves".
    for (const auto& [id, guild] : guilds)
        if (Lower(JsonText(guild.as_object(), "name")) == Lower(name))
            throw CommandError(Codes::GUILD_NAME_IN_USE, "Guild name is already in use.");
    // Placed after all the checks, so a refused name or an existing membership costs the player
    // nothing.
    context.player.Spend(
        {{"Currency", "gold", JsonInt(GuildSettings(context.player.Content()), "creationCost")}});
    // The time alone could repeat when two players found a guild in the same millisecond; the
    // character's id keeps the two apart.
    const auto id = "guild_" + std::to_string(context.player.NowMs()) + "_" + std::string(CharID(context));
    // The fields must match those written for sample guilds, since ListGuilds and GuildState read
    // both kinds alike. An entry process of 1 makes the new guild open to all.
    boost::json::object guild{{"_id", id},
                              {"name", name},
                              {"level", 1},
                              {"totalXp", 0},
                              {"entryProcess", 1},
                              {"recruitmentMessage", ""},
                              {"announcementMessage", ""},
                              {"lastAnnouncementMessageChange", context.player.NowMs()},
                              {"guildRanks", DefaultRanks(context.player.Content())},
                              {"members", boost::json::array{{{"charID", CharID(context)},
                                                              {"rank", "Leader"},
                                                              {"joined", context.player.NowMs()}}}},
                              {"applications", boost::json::array()}};
    guilds[id] = std::move(guild);
    context.shared.changed = true;
    // Reads the guild back from the table, because the local object was moved from just above.
    auto answer = WithGuildState(guilds[id].as_object());
    PutJson(answer, "invsr", context.player.SaveResult());
    return answer;
}

// Serves two requests under one command: with a message it files an application, without one it
// joins at once. Both are refused to a character who already has a guild.
VarnObject JoinGuild(CommandContext& context, const VarnObject& parameters) {
    RegisterName(context);
    const auto charID = std::string(CharID(context));
    if (GuildOf(context, charID)) throw CommandError(Codes::ALREADY_IN_GUILD, "Already in a guild.");
    auto* guild = FindGuild(context, RequireText(parameters, "guildid"));
    if (!guild) throw CommandError(ErrorCodes::NOT_FOUND, "There is no such guild.");
    // The presence of the key decides, not its content, so an empty message still files an
    // application.
    if (parameters.ContainsKey("guildappmess")) {
        const auto message = ReadText(parameters, "guildappmess", MAX_TEXT);
        auto& applications = ArrayMember(*guild, "applications");
        // Removing the character's earlier application first keeps at most one per character in a
        // guild; applying again replaces the message and date.
        EraseIf(applications, [&](const boost::json::value& application) {
            return JsonText(application.as_object(), "charID") == charID;
        });
        applications.push_back({{"guildID", guild->at("_id")},
                                {"charID", charID},
                                {"message", message},
                                {"date", context.player.NowMs()},
                                {"name", JsonText(context.player.Character(), "name")},
                                {"level", JsonInt(context.player.Character(), "level")}});
        context.shared.changed = true;
        return {};
    }
    // Any value other than 1 counts as closed, and then the sender needs an invitation to this
    // very guild. The mailbox is consulted only in that case.
    const bool open = JsonInt(*guild, "entryProcess") == 1;
    if (!open && !HoldsGuildInvitation(context, JsonText(*guild, "_id")))
        throw CommandError(ErrorCodes::NOT_ALLOWED, "That guild takes members by invitation only.");
    AddMember(context, *guild, charID);
    return WithGuildState(*guild);
}

// Removes the sender, then makes sure the guild is not left without a leader: an empty guild is
// deleted, and otherwise a leaving leader is replaced.
VarnObject LeaveGuild(CommandContext& context, const VarnObject&) {
    auto& guild = RequireOwnGuild(context);
    auto& members = ArrayMember(guild, "members");
    const auto charID = CharID(context);
    // Read before the erase below, as the member record is gone afterwards.
    const bool wasLeader = RankOfMember(*FindMember(guild, charID)) == 5;
    EraseIf(members,
            [&](const boost::json::value& m) { return JsonText(m.as_object(), "charID") == charID; });
    if (members.empty()) {
        // Copied into a string of its own, because the text lives inside the guild about to be
        // erased. After the erase the references to the guild and its members are dead and must
        // not be used.
        const auto id = std::string(JsonText(guild, "_id"));
        Guilds(context).erase(id);
    } else if (wasLeader) {
        // The highest rank left takes the lead; among equals, the one who joined first.
        auto next =
            std::ranges::max_element(members, [](const boost::json::value& a, const boost::json::value& b) {
                // Higher rank wins. For equal ranks the comparison is turned round, so the smaller
                // time counts as greater: of two Officers who joined at 100 and 200, the one from
                // 100 becomes leader.
                const auto ra = RankOfMember(a.as_object()), rb = RankOfMember(b.as_object());
                if (ra != rb) return ra < rb;
                return JsonInt(a.as_object(), "joined") > JsonInt(b.as_object(), "joined");
            });
        next->as_object()["rank"] = "Leader";
    }
    context.shared.changed = true;
    return {};
}

// Filters all guilds, sorts what is left and then cuts out one page, so the total sent along
// counts all matches and not just those on the page.
VarnObject ListGuilds(CommandContext& context, const VarnObject& parameters) {
    // Pages count from 0, and negative numbers are treated as the first page.
    const auto page = std::max<std::int64_t>(0, parameters.GetInt("guildcurrentpage"));
    // The lower bound of 1 keeps a zero or negative size from producing pages that are always
    // empty.
    const auto perPage = std::clamp<std::int64_t>(parameters.GetInt("guildsperpage"), 1, MAX_PAGE_SIZE);
    const auto sortJson = GetJson(parameters, "guildsort");
    const auto sort = sortJson ? JsonInt(&*sortJson) : 0;
    // Ascending unless the client sends a negative number.
    const auto order = parameters.ContainsKey("sortorder") ? parameters.GetInt("sortorder") : 1;
    const auto filterJson = GetJson(parameters, "guildfilter");
    const auto filter =
        filterJson && filterJson->is_object() ? filterJson->as_object() : boost::json::object{};
    const auto nameFilter = Lower(JsonText(filter, "name"));
    // Pointers avoid copying whole guilds just to sort them. They stay valid because no guild is
    // added or removed before the page is built.
    std::vector<const boost::json::object*> found;
    for (const auto& [id, value] : Guilds(context)) {
        const auto& guild = value.as_object();
        const auto members = std::int64_t(guild.at("members").as_array().size());
        const auto entry = JsonInt(guild, "entryProcess");
        if (!nameFilter.empty() && Lower(JsonText(guild, "name")).find(nameFilter) == std::string::npos)
            continue;
        if (filter.contains("minMembers") && members < JsonInt(filter, "minMembers")) continue;
        // A maximum of 0 or less means no upper limit, so such a filter does not hide every guild.
        if (filter.contains("maxMembers") && JsonInt(filter, "maxMembers") > 0 &&
            members > JsonInt(filter, "maxMembers"))
            continue;
        if (JsonInt(guild, "level") < JsonInt(filter, "minGuildLevel")) continue;
        const auto* open = filter.if_contains("openRecruitment");
        const auto* applying = filter.if_contains("applicationRecruitment");
        // Applies only if both flags are sent as booleans. With open true and applying false,
        // guilds with entry process 1 stay and those with 2 drop out; with both false nothing is
        // left.
        if (open && open->is_bool() && applying && applying->is_bool() &&
            !((entry == 1 && open->as_bool()) || (entry == 2 && applying->as_bool())))
            continue;
        found.push_back(&guild);
    }
    // The lower-case name is the second part of each key, so guilds of equal level or size come in
    // name order. Unknown sort values fall back to the name alone.
    const auto key = [sort](const boost::json::object& guild) -> std::pair<std::int64_t, std::string> {
        if (sort == 1) return {JsonInt(guild, "level"), Lower(JsonText(guild, "name"))};
        if (sort == 2)
            return {std::int64_t(guild.at("members").as_array().size()), Lower(JsonText(guild, "name"))};
        return {0, Lower(JsonText(guild, "name"))};
    };
    // Descending order swaps the operands, which turns the name order round too: at equal level
    // "a" comes before "b" ascending and after it descending.
    std::ranges::stable_sort(found, [&](const auto* a, const auto* b) {
        return order < 0 ? key(*b) < key(*a) : key(*a) < key(*b);
    });
    boost::json::array guilds;
    // Page 2 at 20 per page starts at index 40 and ends at 59 or with the last match. A page past
    // the end gives an empty list but still the right total.
    for (std::size_t i = std::size_t(page * perPage);
         i < found.size() && guilds.size() < std::size_t(perPage); ++i) {
        const auto& guild = *found[i];
        guilds.push_back({{"guildID", guild.at("_id")},
                          {"name", guild.at("name")},
                          {"level", JsonInt(guild, "level")},
                          {"memberCount", guild.at("members").as_array().size()},
                          {"entryProcess", JsonInt(guild, "entryProcess")},
                          {"recruitmentMessage", JsonText(guild, "recruitmentMessage")}});
    }
    VarnObject answer;
    PutJson(answer, "guilds", guilds);
    answer.PutLong("guildstotal", std::int64_t(found.size()));
    // Sent only if the character has joined through AddMember before; founding a guild does not
    // record this time.
    if (const auto* joined =
            ObjectMember(GuildAndMailState(context.shared), "lastJoined").if_contains(CharID(context)))
        PutJson(answer, "guildlastjoined", *joined);
    return answer;
}

// Takes the application out of the list and, if it was approved, tries to add the applicant.
VarnObject DecideApplication(CommandContext& context, const VarnObject& parameters) {
    auto& guild = RequirePermission(context, "AcceptApplications");
    const auto applicant = RequireText(parameters, "guildappid");
    auto& applications = ArrayMember(guild, "applications");
    const auto it = std::ranges::find_if(applications, [&](const boost::json::value& application) {
        return JsonText(application.as_object(), "charID") == applicant;
    });
    if (it == applications.end()) throw CommandError(ErrorCodes::NOT_FOUND, "There is no such application.");
    const bool approved = parameters.GetBool("guildappapproved");
    // Removed before the decision is looked at, since acceptance and refusal both settle it.
    applications.erase(it);
    // Set before the early return, because a refusal has changed the list too.
    context.shared.changed = true;
    if (!approved) return {};
    VarnObject answer;
    // An applicant who has joined another guild since cannot be taken in.
    const bool free = GuildOf(context, applicant) == nullptr;
    if (free) AddMember(context, guild, applicant);
    // Tells the client whether the approved applicant really came in; the guild state follows in
    // either case.
    answer.PutBool("suc", free);
    PutJson(answer, "guildstate", GuildState(guild));
    return answer;
}

VarnObject KickPlayer(CommandContext& context, const VarnObject& parameters) {
    boost::json::object* self = nullptr;
    auto& guild = RequirePermission(context, "KickMember", &self);
    if (JsonText(guild, "_id") != RequireText(parameters, "guildid"))
        throw CommandError(Codes::GUILD_OUT_OF_SYNC, "You are not in that guild.");
    const auto target = RequireText(parameters, "char01");
    auto* member = FindMember(guild, target);
    if (!member) throw CommandError(ErrorCodes::NOT_FOUND, "That player is not in the guild.");
    // Equal ranks are refused as well: an Officer (4) may remove a Veteran (3) but not another
    // Officer. This also stops senders from removing themselves, so the leader can go only through
    // LeaveGuild, which settles the succession.
    if (RankOfMember(*member) >= RankOfMember(*self))
        throw CommandError(ErrorCodes::NOT_ALLOWED, "You may only remove members of a lower rank.");
    EraseIf(ArrayMember(guild, "members"),
            [&](const boost::json::value& m) { return JsonText(m.as_object(), "charID") == target; });
    context.shared.changed = true;
    VarnObject answer;
    answer.PutUtfString("char01", target);
    return answer;
}

// The invited player is given either by id in "char01" or by name in "char03"; the id takes
// precedence when both are sent.
VarnObject InvitePlayer(CommandContext& context, const VarnObject& parameters) {
    auto& guild = RequirePermission(context, "Invite");
    if (JsonText(guild, "_id") != RequireText(parameters, "guildid"))
        throw CommandError(Codes::GUILD_OUT_OF_SYNC, "You are not in that guild.");
    std::string target;
    if (parameters.ContainsKey("char01")) {
        target = RequireText(parameters, "char01");
        // The name table doubles as the list of known players, so an invitation cannot go to an id
        // that was never registered.
        if (!Names(context.shared).contains(target))
            throw CommandError(ErrorCodes::NOT_FOUND, "There is no such player.");
    } else {
        const auto name = Lower(RequireText(parameters, "char03"));
        // The loop does not stop at a match, so if several entries share a name, the last one
        // visited is taken.
        for (const auto& [id, entry] : Names(context.shared))
            if (Lower(JsonText(entry.as_object(), "name")) == name) target = std::string(id);
        if (target.empty()) throw CommandError(ErrorCodes::NOT_FOUND, "There is no player of that name.");
    }
    // Membership is checked now and once more in JoinGuild, since the player may enter another
    // guild before using the invitation.
    if (GuildOf(context, target))
        throw CommandError(Codes::ALREADY_IN_GUILD, "That player is already in a guild.");
    DeliverGuildInvitation(context, target, guild);
    return {};
}

VarnObject SetAnnouncement(CommandContext& context, const VarnObject& parameters) {
    auto& guild = RequirePermission(context, "ChangeAnnouncement");
    const auto message = ReadText(parameters, "msg", MAX_TEXT);
    // Saving the same text again leaves the change time alone, so an unchanged announcement does
    // not look new to the members.
    if (JsonText(guild, "announcementMessage") != message) {
        guild["announcementMessage"] = message;
        guild["lastAnnouncementMessageChange"] = context.player.NowMs();
        context.shared.changed = true;
    }
    VarnObject answer;
    answer.PutUtfString("msg", message);
    return answer;
}

// Unlike the announcement, this text has no change time to protect, so it is stored without
// comparing.
VarnObject SetRecruitment(CommandContext& context, const VarnObject& parameters) {
    auto& guild = RequirePermission(context, "EditRecruitment");
    const auto message = ReadText(parameters, "msg", MAX_TEXT);
    guild["recruitmentMessage"] = message;
    context.shared.changed = true;
    VarnObject answer;
    answer.PutUtfString("msg", message);
    return answer;
}

VarnObject SetEntry(CommandContext& context, const VarnObject& parameters) {
    auto& guild = RequirePermission(context, "ChangeRecruitmentStatus");
    const auto value = GetJson(parameters, "guildentryprocess");
    const auto entry = value ? JsonInt(&*value) : 0;
    // ListGuilds and JoinGuild rely on the two values 1 (open) and 2. A missing value becomes 0
    // and is refused here.
    if (entry != 1 && entry != 2)
        throw CommandError(ErrorCodes::BAD_REQUEST, "A guild is open or by invitation.");
    guild["entryProcess"] = entry;
    context.shared.changed = true;
    VarnObject answer;
    PutJson(answer, "guildentryprocess", entry);
    return answer;
}

// Serves for promotion and demotion alike; both the new rank and the member's present rank must
// lie below the sender's.
VarnObject SetRankForPlayer(CommandContext& context, const VarnObject& parameters) {
    boost::json::object* self = nullptr;
    auto& guild = RequirePermission(context, "ChangeRank", &self);
    const auto target = RequireText(parameters, "char01");
    const auto rank = RankOf(RequireText(parameters, "guildrank"));
    auto* member = FindMember(guild, target);
    if (!member) throw CommandError(ErrorCodes::NOT_FOUND, "That player is not in the guild.");
    // An unknown rank name gives 0 and fails the first test, and Leader can never be handed out
    // here. An Officer (4) may raise a Member (2) to Veteran (3), but may not make anyone an
    // Officer or change another Officer.
    if (rank < 1 || rank >= 5 || rank >= RankOfMember(*self) || RankOfMember(*member) >= RankOfMember(*self))
        throw CommandError(ErrorCodes::NOT_ALLOWED, "You may only set ranks below your own.");
    (*member)["rank"] = RANKS[rank];
    context.shared.changed = true;
    VarnObject answer;
    answer.PutUtfString("char01", target);
    answer.PutUtfString("guildrank", std::string(RANKS[rank]));
    return answer;
}

// Sends names and permissions together, so either of the two rank edits brings the client's whole
// rank data up to date.
VarnObject RankData(boost::json::object& guild) {
    VarnObject answer;
    PutJson(answer, "guildrankdata", ObjectMember(guild, "guildRanks"));
    return answer;
}

// Changes just the ranks that are sent; the names of the others stay as they are.
VarnObject SetRankNames(CommandContext& context, const VarnObject& parameters) {
    auto& guild = RequirePermission(context, "EditRank");
    const auto names = GetJson(parameters, "guildranknames");
    if (!names || !names->is_object()) throw CommandError(ErrorCodes::BAD_REQUEST, "No rank names.");
    auto& current = ObjectMember(ObjectMember(guild, "guildRanks"), "rankNames");
    for (const auto& [rank, name] : names->as_object()) {
        // RankOf gives 0 for unknown ranks and for "None". The Leader is allowed here, as a new
        // display name does not affect its rights.
        if (RankOf(rank) == 0 || !name.is_string() || name.as_string().empty() ||
            name.as_string().size() > MAX_RANK_NAME)
            throw CommandError(ErrorCodes::BAD_REQUEST, "A rank name is 1 to 20 characters.");
        // Stored under the spelling from RANKS, so "officer" and "Officer" do not end up as two
        // entries.
        current[RANKS[RankOf(rank)]] = name;
    }
    context.shared.changed = true;
    return RankData(guild);
}

// Replaces the rank's whole list instead of merging into it, so a permission the client leaves out
// is taken away.
VarnObject SetRankPermissions(CommandContext& context, const VarnObject& parameters) {
    auto& guild = RequirePermission(context, "EditRank");
    const auto rank = RankOf(RequireText(parameters, "guildrank"));
    // HasPermission grants the Leader everything without reading the list, so one stored for that
    // rank would have no effect.
    if (rank < 1 || rank >= 5)
        throw CommandError(ErrorCodes::NOT_ALLOWED, "The leader's rights cannot change.");
    const auto flags = GetJson(parameters, "guildrankperms");
    if (!flags || !flags->is_object()) throw CommandError(ErrorCodes::BAD_REQUEST, "No permissions.");
    // Collected apart from the guild, so an invalid entry in the middle leaves the stored
    // permissions untouched.
    boost::json::array granted;
    for (const auto& [permission, flag] : flags->as_object()) {
        if (!IsPermission(permission) || !flag.is_bool())
            throw CommandError(ErrorCodes::BAD_REQUEST, "Unknown permission.");
        // Only true flags are kept: Invite true and KickMember false store a list holding just
        // Invite.
        if (flag.as_bool()) granted.emplace_back(permission);
    }
    ObjectMember(ObjectMember(guild, "guildRanks"), "rankPermissions")[RANKS[rank]] = std::move(granted);
    context.shared.changed = true;
    return RankData(guild);
}

}  // namespace

// Works out the new total first, then raises the level one step at a time, so a large gain can
// pass several levels in one call.
std::optional<GuildProgress> AddGuildExperience(CommandContext& context, std::int64_t experience) {
    auto* guild = GuildOf(context, CharID(context));
    if (!guild) return std::nullopt;
    const auto& settings = GuildSettings(context.player.Content());
    const auto* table = settings.if_contains("xpRequiredPerLevel");
    const auto maxLevel = JsonInt(settings, "maxLevel");
    // A negative stored total is treated as 0, which also keeps the subtraction in the next
    // statement from overflowing.
    const auto before = std::max<std::int64_t>(0, JsonInt(*guild, "totalXp"));
    // Negative experience adds nothing, and a gain that would pass the largest 64-bit value is cut
    // so that the sum just reaches it.
    const auto gained =
        std::clamp<std::int64_t>(experience, 0, std::numeric_limits<std::int64_t>::max() - before);
    // The level is at least 1, so the loop below never uses a negative index and never tests the
    // entry of level 1 itself.
    GuildProgress progress{std::max<std::int64_t>(1, JsonInt(*guild, "level")), before + gained};
    // The table holds the total that unlocks each level, level 1 first.
    if (table && table->is_array()) {
        const auto& needed = table->as_array();
        // The current level, used as an index, points at the total for the next level. With totals
        // 0, 100 and 300, a level 1 guild holding 350 passes 100 to level 2 and 300 to level 3,
        // then stops at the end of the table. The maximum level can end it sooner.
        while (progress.level < maxLevel && progress.level < std::int64_t(needed.size()) &&
               progress.totalXp >= JsonInt(&needed[std::size_t(progress.level)]))
            ++progress.level;
    }
    (*guild)["level"] = progress.level;
    (*guild)["totalXp"] = progress.totalXp;
    context.shared.changed = true;
    return progress;
}

// Works on a constant state and so cannot create missing members or seed the sample guilds as the
// commands do. Each step checks for presence and type instead, and entries that do not fit are
// skipped.
std::optional<ChatGuildInfo> ChatGuildOf(const boost::json::object& sharedState, std::string_view charID) {
    const auto* guilds = sharedState.if_contains("guilds");
    if (!guilds || !guilds->is_object()) return std::nullopt;
    for (const auto& [id, value] : guilds->as_object()) {
        if (!value.is_object()) continue;
        const auto& guild = value.as_object();
        const auto* members = guild.if_contains("members");
        if (!members || !members->is_array()) continue;
        const auto& list = members->as_array();
        const auto found = std::ranges::find_if(list, [charID](const boost::json::value& member) {
            return member.is_object() && JsonText(member.as_object(), "charID") == charID;
        });
        if (found == list.end()) continue;
        const auto& member = found->as_object();
        ChatGuildInfo info;
        // The id comes from the table's key, which equals the "_id" stored in the guild.
        info.guildID = std::string(id);
        info.name = std::string(JsonText(guild, "name"));
        info.level = std::int32_t(JsonInt(guild, "level"));
        info.memberCount = std::int32_t(list.size());
        info.recruitmentMessage = std::string(JsonText(guild, "recruitmentMessage"));
        info.entryProcess = std::int32_t(JsonInt(guild, "entryProcess"));
        // Uses the same check as KickPlayer, so the chat and the command agree on who holds this
        // right.
        info.mayKick = HasPermission(guild, member, "KickMember");
        return info;
    }
    return std::nullopt;
}

// All members are made in one go because inserting into a Boost.JSON object can move its elements.
// A caller holding a reference to "guilds" can then ask for "playerNames" or "lastJoined" without
// losing the first. A further top-level member belongs in this list.
boost::json::object& GuildAndMailState(SharedState& shared) {
    auto& state = shared.state;
    // Only absent keys are filled in, so a state that already holds guilds or mail keeps them.
    for (const auto key : {"guilds", "playerNames", "lastJoined", "mailInbox"})
        if (!state.contains(key)) state[key] = boost::json::object();
    // Starts as false, so the next call of Guilds brings in the sample guilds.
    if (!state.contains("sampleGuildsSeeded")) state["sampleGuildsSeeded"] = false;
    return state;
}

// Ties the command names the client sends to the handlers above. The handlers have internal
// linkage, so a new one can be reached only after it is added here.
void AddGuildCommands(CommandTable& table) {
    table.Add("guild_gt", GetGuild);
    table.Add("guild_gt_rstr", GetRoster);
    table.Add("guildapp_gt", GetApplications);
    table.Add("guild_crt", CreateGuild);
    table.Add("guild_jn", JoinGuild);
    table.Add("guild_lv", LeaveGuild);
    table.Add("guild_lst", ListGuilds);
    table.Add("guildapp_dec", DecideApplication);
    table.Add("guild_kck", KickPlayer);
    table.Add("guild_nvt", InvitePlayer);
    table.Add("guild_st_announce", SetAnnouncement);
    table.Add("guild_st_rcrt", SetRecruitment);
    table.Add("guild_st_entry", SetEntry);
    table.Add("guild_st_rnk", SetRankForPlayer);
    table.Add("guild_st_rnks", SetRankNames);
    table.Add("guild_st_perms", SetRankPermissions);
}

}  // namespace corvel::standin
