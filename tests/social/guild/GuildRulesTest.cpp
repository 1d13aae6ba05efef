/*
 * Drives the guild client's caches, requests and rules in one process, with no server behind them.
 * The fixture registers the types, installs the platform services and sets the clock before it
 * touches GuildCache, then subscribes to four cache events. A test usually loads a guild with
 * UpdateCachedGuild, hands a request a hand-built VarnObject through HandleResponse, and reads the
 * result from GuildCache, MailCache or the recorded events. Requests and assertions meet only in
 * those shared caches, so what one step leaves there is the starting point of the next.
 */
#include <gtest/gtest.h>

#include "client/ClientFixture.h"
#include "client/ClientTypes.h"
#include "client/requests/ItemRequests.h"
#include "client/root/Corvel2.h"
#include "data/DataTypes.h"
#include "data/character/Character.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "social/guild/GuildTypes.h"
#include "social/guild/mail/MailCache.h"
#include "world/flows/GuildSync.h"

namespace corvel::testing {

namespace {

// The permission test relies on two gaps here: Leader has an empty permission list, and Recruit
// has no entry in rankPermissions at all. Filling either one would stop the test from telling
// "granted by rank" from "granted by the list".
constexpr std::string_view GUILD = R"({"_id":"g1","name":"Hollowmere","level":2,"members":[
    {"charID":"lead","rank":"Leader"},{"charID":"off","rank":"Officer"},{"charID":"rec","rank":"Recruit"}],
    "guildRanks":{"rankNames":{},"rankPermissions":{"Officer":["KickMember"],"Leader":[]}}})";

class GuildRules : public ::testing::Test {
protected:
    GuildRules() {
        RegisterDataTypes(app);
        RegisterClientTypes(app);
        RegisterGuildTypes(app);
        // A process can get the id of an earlier one that left its folder behind, so the folder is
        // emptied before the platform services are given it.
        std::filesystem::remove_all(folder);
        engine::PlatformServices::Install(app, folder);
        // The clock gets a known value before anything is synced. Day 20000 also lies after the
        // day 19000 that the announcement test uses.
        ServerTime::SetServerTime(DateTime::UnixEpoch().AddDays(20000));
        auto token = std::make_shared<int>();
        auto& cache = Cache();
        // The order of this table has no effect on the tests: each handler appends its name when
        // its event fires, so raised shows the order of firing. The name is copied into a
        // std::string owned by the handler.
        for (auto [event, name] :
             {std::pair{&cache.OnNotInSameGuildAnyMore, "other guild"},
              std::pair{&cache.OnGuildChanged, "guild"}, std::pair{&cache.OnRosterChanged, "roster"},
              std::pair{&cache.OnApplicationListChanged, "applications"}})
            event->Add(events, [this, name = std::string(name)] { raised.push_back(name); });
    }

    static GuildCache& Cache() { return *GuildCache::Current(); }
    static GuildStateData State(std::string_view json = GUILD) {
        return JsonUtilFacade::ReadFromJson<GuildStateData>(json);
    }
    /// Hands the request an answer as the server would.
    static void Answer(ClientRequestWithResponseHandler& request, std::string_view key = {},
                       std::string json = {}) {
        // Without a key the payload stays empty, which is how the tests play an answer that lacks
        // the field a request looks for.
        VarnObject payload;
        if (!key.empty()) VarnObjectExtensions::PutJsonText(payload, key, std::move(json));
        request.HandleResponse(payload);
    }

    // Members are destroyed after this body has run, so the path is still valid here.
    ~GuildRules() override { std::filesystem::remove_all(folder); }

    // The process id keeps test programs that run side by side out of each other's folder. Tests
    // within one process share the path, so both the constructor and the destructor clear it.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvel-guild-rules-" + std::to_string(::getpid()));
    engine::Application app{engine::Application::Options{{}, 7, true}};
    std::shared_ptr<int> events = std::make_shared<int>();
    // Event names in the order they fired. Tests clear it after their setup, so that only the step
    // under test is compared.
    std::vector<std::string> raised;
};

TEST_F(GuildRules, ThePermissionRuleLetsTheLeaderDoAllAndRefusesStrangersAndRanksWithoutAnEntry) {
    const auto state = State();
    Cache().UpdateCachedGuild(&state);
    const auto& guild = Cache().cachedGuild;
    // The leader may Invite although the Leader list is empty, so the rank alone decides. The
    // recruit passes None but not KickMember, because the rank has no entry. An id that is not in
    // the member list fails even None, so membership counts before the permission does.
    const struct {
        const char* charID;
        GuildPermission permission;
        bool permitted;
    } cases[] = {{"lead", GuildPermission::Invite, true},     {"off", GuildPermission::KickMember, true},
                 {"off", GuildPermission::Invite, false},     {"rec", GuildPermission::None, true},
                 {"rec", GuildPermission::KickMember, false}, {"nobody", GuildPermission::None, false}};
    for (const auto& [charID, permission, permitted] : cases)
        EXPECT_EQ(guild.IsPermittedMember(charID, permission), permitted) << charID << " " << int(permission);
    // A rank without an entry gives an empty map, while a rank with one gives a flag for each of
    // 12 permissions, false where it is not granted. A caller therefore has to expect that a key
    // can be missing.
    EXPECT_TRUE(GetPermissionsForRankAsBoolMap(*guild.GuildRanks, GuildRank::Recruit).empty());
    const auto officer = GetPermissionsForRankAsBoolMap(*guild.GuildRanks, GuildRank::Officer);
    // This stops the test on a wrong map, because the lookups below dereference what find returns.
    ASSERT_EQ(officer.size(), 12u);
    EXPECT_TRUE(officer.find(GuildPermission::KickMember)->second);
    EXPECT_FALSE(officer.find(GuildPermission::Invite)->second);
}

TEST_F(GuildRules, ASyncOfAnotherGuildEmptiesTheSubCachesBeforeTheGuildEventAndAWipeKeepsTheLastID) {
    const auto state = State();
    Cache().UpdateCachedGuild(&state);
    // Going from no guild to g1 counts as a change of guild: the roster and the applications are
    // emptied and announced first, so a handler of the guild event no longer finds the old guild's
    // lists.
    EXPECT_EQ(raised, (std::vector<std::string>{"roster", "applications", "other guild", "guild"}));
    raised.clear();
    Cache().UpdateCachedGuild(&state);
    EXPECT_EQ(raised, std::vector<std::string>{"guild"}) << "the same guild again";

    raised.clear();
    // A wipe raises the same three events as a change of guild, but not the guild event itself.
    Cache().Wipe();
    EXPECT_FALSE(Cache().IsInGuild());
    EXPECT_FALSE(Cache().IsGuildUpToDate());
    EXPECT_EQ(raised, (std::vector<std::string>{"roster", "applications", "other guild"}));
    raised.clear();
    Cache().UpdateCachedGuild(&state);
    // The id g1 outlived the wipe, so syncing it again is no change of guild and raises one event.
    // Had the id been lost, the list would be the four names of the first sync.
    EXPECT_EQ(raised, std::vector<std::string>{"guild"});
}

TEST_F(GuildRules, OnlyTheOutOfSyncCodeWipesTheGuildWhicheverRequestGotIt) {
    // A static member of ErrorHandlingUtil and a free function share the name, and one pointer
    // type drives both. For each, 16 is the code that wipes; the neighbours 14 and 17 must leave
    // the guild alone.
    const struct {
        void (*handle)(std::int16_t);
        std::int16_t code;
        bool wiped;
    } cases[] = {{&ErrorHandlingUtil::HandleIfGuildSyncError, 16, true},
                 {&ErrorHandlingUtil::HandleIfGuildSyncError, 14, false},
                 {&HandleIfGuildSyncError, 16, true},
                 {&HandleIfGuildSyncError, 17, false}};
    for (const auto& [handle, code, wiped] : cases) {
        const auto state = State();
        // The case before may have wiped the cache, so each one starts from a freshly synced
        // guild.
        Cache().UpdateCachedGuild(&state);
        handle(code);
        EXPECT_EQ(Cache().IsInGuild(), !wiped) << "code " << code;
    }
}

TEST_F(GuildRules, AGuildRefusalShowsItsOwnTextRunningOutOfLogInRewardsNothingAndOthersTheReason) {
    auto views = std::make_shared<RecordedViews>();
    // The recording views have to be installed before ShowAsError runs, since the boxes are read
    // from them.
    ClientViews::Install(app, views);
    // Codes 14 and 15 replace the reason "Not now" with a text of their own, and 20 opens no box.
    // Code 16 has no text here, so the reason is shown with the code behind it.
    const struct {
        std::int16_t code;
        std::vector<std::string> boxes;
    } cases[] = {{14, {"Error: Already in a guild."}},
                 {15, {"Error: Guild name is already in use."}},
                 {20, {}},
                 {16, {"Error: Not now (code: 16)"}}};
    for (const auto& [code, boxes] : cases) {
        views->boxes.clear();
        ErrorHandlingUtil::ShowAsError(code, "Not now");
        EXPECT_EQ(views->boxes, boxes) << "code " << code;
    }
}

TEST_F(GuildRules, SpentExperienceThatNamesTheGuildsLevelMovesTheCachedGuild) {
    const auto state = State();
    Cache().UpdateCachedGuild(&state);
    raised.clear();
    ApplyGainedExperiencePointsRequest spend;
    VarnObject payload;
    // The cached guild starts at level 2, so a level of 3 can only have come from this answer.
    payload.PutInt("guildlvl", 3);
    payload.PutLong("guildexp", 1600);
    spend.HandleResponse(payload);
    EXPECT_EQ(Cache().cachedGuild.Level, 3);
    EXPECT_EQ(Cache().cachedGuild.TotalXp, 1600);
    EXPECT_EQ(raised, std::vector<std::string>{"guild"});
    EXPECT_EQ(*Cache().cachedGuild.GuildID, "g1") << "nothing else of the guild changes";
}

TEST_F(GuildRules, AGuildIsStaleExactlyOneMinuteAfterItsSync) {
    const auto state = State();
    Cache().UpdateCachedGuild(&state);
    const auto synced = Cache().LastSyncedGuild;
    // The limit itself is outside: at an age of exactly one minute the guild is stale, and one
    // tick earlier it is still fresh.
    ServerTime::SetServerTime(synced.AddMinutes(1));
    EXPECT_FALSE(Cache().IsGuildUpToDate());
    ServerTime::SetServerTime(synced.AddMinutes(1) - Duration(1));
    EXPECT_TRUE(Cache().IsGuildUpToDate());
    // The argument replaces the one-minute limit. The age is a minute less one tick, far over a
    // limit of one tick.
    EXPECT_FALSE(Cache().IsGuildUpToDate(Duration(1)));
    // The roster keeps its own sync state, so a fresh guild says nothing about it.
    EXPECT_FALSE(Cache().IsRosterUpToDate()) << "never synced";
}

TEST_F(GuildRules, ApprovingWithoutAGuildStateKeepsTheCachedGuildAndMarksTheRosterStale) {
    const auto state = State();
    Cache().UpdateCachedGuild(&state);
    Cache().UpdateCachedRoster(nullptr);
    // It turns true only if the handler runs and is given a null guild state, so one flag proves
    // both.
    bool approved = false;
    DecideGuildApplicationRequest request("rec", true);
    request.OnApprove.Add(events,
                          [&approved](bool, const GuildStateData* answered) { approved = !answered; });
    Answer(request);
    EXPECT_TRUE(approved);
    EXPECT_EQ(Cache().cachedGuild.GuildID, "g1") << "the officer stays in the guild";
    EXPECT_FALSE(Cache().IsRosterUpToDate());
}

TEST_F(GuildRules, TheRosterAnswersChangeOnlyTheLinesTheyName) {
    // Member "a" is listed twice on purpose. Kicking "a" takes the first line and leaves b, a,
    // which is why the promotion further down is looked for at index 1.
    const auto roster = JsonUtilFacade::ReadFromJson<std::vector<GuildRosterData>>(
        R"([{"charID":"a","rank":"Member"},{"charID":"b","rank":"Member"},{"charID":"a","rank":"Member"}])");
    Cache().UpdateCachedRoster(&roster);
    KickPlayerFromGuildRequest kick("g1", "a");
    VarnObject kicked;
    kicked.PutUtfString("char01", "a");
    kick.HandleResponse(kicked);
    ASSERT_EQ(Cache().cachedRoster.size(), 2u) << "only the first line of a member is removed";
    EXPECT_EQ(Cache().cachedRoster[0].charID, "b");

    // Starts as a rank that is neither asked for nor answered, so Officer can only come from the
    // event.
    GuildRank reported = GuildRank::Leader;
    SetGuildRankForPlayerRequest promote("a", GuildRank::Officer);
    promote.OnSetRankSuccess.Add(events,
                                 [&reported](GuildRank rank, const std::string&) { reported = rank; });
    VarnObject answer;
    answer.PutUtfString("char01", "a");
    // The answer spells the rank in lower case, and it still has to be read as GuildRank::Officer.
    answer.PutUtfString("guildrank", "officer");
    promote.HandleResponse(answer);
    EXPECT_EQ(reported, GuildRank::Officer);
    EXPECT_EQ(Cache().cachedRoster[1].rank, GuildRank::Officer);
}

TEST_F(GuildRules, TheSettingsTablesAnswerOutsideTheirRange) {
    GuildSettingsData settings;
    settings.memberCountPerLvl = {10, 12};
    settings.xpRequiredPerLevel = {0, 500};
    // Levels count from 1 and the tables from index 0, so level 2 reads the second entry, 12.
    // Levels 0 and 3 fall outside and give -1.
    EXPECT_EQ(settings.GetMemberCapAtLevel(0), -1);
    EXPECT_EQ(settings.GetMemberCapAtLevel(2), 12);
    EXPECT_EQ(settings.GetMemberCapAtLevel(3), -1);
    // Outside the table the experience needed is the largest 64-bit value, so a comparison with it
    // reads as "not reached" where -1 would read as reached.
    EXPECT_EQ(GetXpRequiredToUnlockLevel(settings, 0), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(GetXpRequiredToUnlockLevel(settings, 2), 500);
    EXPECT_EQ(GuildPermission_EXT::GetNameText(GuildPermission::GvG), "...");
    EXPECT_EQ(GuildPermission_EXT::GetNameText(GuildPermission::None), "...");
}

TEST_F(GuildRules, TheAnnouncementMarkerFollowsTheGuildAndItsLastChange) {
    auto state = State();
    state.lastAnnouncementMessageChange = DateTime::UnixEpoch().AddDays(19000);
    Cache().UpdateCachedGuild(&state);
    EXPECT_FALSE(Cache().HasViewedLatestGuildAnnouncement());
    Cache().SetHasViewedLatestGuildAnnouncement(true);
    EXPECT_TRUE(Cache().HasViewedLatestGuildAnnouncement());
    // The viewed mark holds for one change time only. Five seconds more, in the same guild, is
    // enough to make the announcement unread again.
    state.lastAnnouncementMessageChange = state.lastAnnouncementMessageChange.AddSeconds(5);
    Cache().UpdateCachedGuild(&state);
    EXPECT_FALSE(Cache().HasViewedLatestGuildAnnouncement()) << "a newer announcement";
}

TEST_F(GuildRules, MailListsDropUntaggedAndUnreadableRecordsAndAnAnswerWithoutMailListsNone) {
    const auto cache = MailCache::Current();
    GetVarnMailRequest withoutList;
    Answer(withoutList);
    EXPECT_TRUE(cache->CachedMail().empty());

    GetVarnMailRequest list;
    Answer(list, "mal",
           R"([{"_id":"m0","title":"no tag"},{"__serializedType":"MailDataGuild","_id":"m1","guildID":"g1"},
               {"__serializedType":"MailDataItems","_id":"m2","claimable":true,"items":[]}])");
    // Of three records m0 is dropped, because it has no "__serializedType" to choose a class by.
    // The count is asserted first since the next lines index the list.
    ASSERT_EQ(cache->CachedMail().size(), 2u);
    // A cast to a reference throws on the wrong class, so this also checks that the tag chose
    // GuildMail.
    EXPECT_EQ(dynamic_cast<GuildMail&>(*cache->CachedMail()[0]).GuildID, "g1");
    EXPECT_TRUE(cache->CachedMail()[1]->Claimed) << "\"claimable\" reads as claimed";

    // A record that cannot be read is left out, and the rest are listed in order.
    std::vector<std::string> warned;
    // Collects warnings for as long as sink lives; other levels are ignored, so the count below is
    // of warnings alone.
    const engine::ScopedLogSink sink([&warned](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Warning) warned.emplace_back(message);
    });
    const struct {
        const char* what;
        const char* record;
    } unreadable[] = {
        {"a title that is an object", R"({"__serializedType":"MailDataGuild","_id":"bad","title":{"a":1}})"},
        {"items that are no list", R"({"__serializedType":"MailDataItems","_id":"bad","items":"gold"})"},
        {"a number for a record", "5"},
        {"a date that is no date", R"({"__serializedType":"MailDataGuild","_id":"bad","dateAdded":"soon"})"},
    };
    for (const auto& [what, record] : unreadable) {
        warned.clear();
        GetVarnMailRequest mixed;
        // The bad record sits between two good ones, so reading has to go on after it. The warning
        // counts from one and therefore names it message 2.
        Answer(mixed, "mal",
               std::string(R"([{"__serializedType":"MailDataGuild","_id":"m1","guildID":"g1"},)") + record +
                   R"(,{"__serializedType":"MailDataItems","_id":"m3","claimable":true,"items":[]}])");
        ASSERT_EQ(cache->CachedMail().size(), 2u) << what;
        EXPECT_EQ(cache->CachedMail()[0]->MailID, "m1") << what;
        EXPECT_EQ(cache->CachedMail()[1]->MailID, "m3") << what;
        ASSERT_EQ(warned.size(), 1u) << what;
        EXPECT_NE(warned[0].find("message 2 of the mailbox"), std::string::npos) << warned[0];
    }
    // A list that is not one is still refused whole.
    GetVarnMailRequest notAList;
    EXPECT_ANY_THROW(Answer(notAList, "mal", R"({"_id":"m1"})"));
    // The refused answer leaves the earlier list in place: these are still m1 and m3 from the last
    // round of the loop.
    EXPECT_EQ(cache->CachedMail().size(), 2u);

    int changes = 0;
    // Subscribed after the lists were loaded, so only the two answers below can be counted.
    MailEvents::Current().OnMailChanged.Add(events, [&changes] { ++changes; });
    // m3 was listed with "claimable" true and so already counts as claimed.
    GetMailItemsRequest again("m3");
    Answer(again);
    DeleteMailRequest unknown("m9");
    Answer(unknown);
    EXPECT_EQ(changes, 0) << "a claimed mail and an unknown id change nothing";
}

}  // namespace

}  // namespace corvel::testing

namespace corvel::testing {

namespace {

TEST_F(GuildRules, RankRequestsCarryRanksAndPermissionsByName) {
    OrderedMap<GuildRank, std::string> names;
    names.insert_or_assign(GuildRank::Officer, "Warden");
    SetGuildRankNamesRequest rename(names);
    // The map travels as JSON text whose keys are the names of the enum values, not their numbers.
    EXPECT_EQ(VarnObjectExtensions::GetJsonText(rename.RequestParameters(), "guildranknames"),
              R"({"Officer":"Warden"})");
    OrderedMap<GuildPermission, bool> flags;
    flags.insert_or_assign(GuildPermission::KickMember, true);
    SetGuildRankPermissionsRequest permit(GuildRank::Veteran, flags);
    // A single rank is a plain string field without JSON quotes, unlike the maps around it.
    EXPECT_EQ(permit.RequestParameters().GetUtfString("guildrank"), "Veteran");
    EXPECT_EQ(VarnObjectExtensions::GetJsonText(permit.RequestParameters(), "guildrankperms"),
              R"({"KickMember":true})");
    SetGuildEntryRequest entry(GuildEntryProcess::InviteOnly);
    // The entry process is the exception among these requests: it is written as a JSON number, not
    // by name.
    EXPECT_EQ(VarnObjectExtensions::GetJsonText(entry.RequestParameters(), "guildentryprocess"), "2");
}

}  // namespace

}  // namespace corvel::testing
