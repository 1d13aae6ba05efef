/*
 * Runs the instance, raid, map and deep-link flows from the call that starts them to the window
 * they end in. A test starts a flow, inspects the request through `Sent` and `LastParameters`,
 * feeds a reply with `Answer` or `AnswerError`, then compares the text recorded in `world->shown`.
 * Replies go to waiting requests in sending order, so a flow that sends twice has to be answered
 * twice. Content books, caches and the root object are global, so a test fills them before the
 * call that reads them.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerResponseHandler.h"
#include "data/caches/ContentCaches.h"
#include "data/codex/Codex.h"
#include "data/rules/RaidCalendar.h"
#include "data/time/ServerTime.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/util/TimeUtil.h"
#include "world/WorldQuestHooks.h"
#include "world/flows/InstanceUtil.h"
#include "world/flows/RaidUtil.h"
#include "world/maps/DeepLinkHandlers.h"
#include "world/maps/MapUtil.h"
#include "world/requests/InstanceEntryRequests.h"
#include "world/requests/MapRequests.h"

namespace corvel::testing {
namespace {

/// Quests as the quest folder would report them.
class FakeQuestHooks final : public WorldQuestHooks {
public:
    // The phases asked for are ignored, so `started` must hold just the quests the flow is meant
    // to see.
    std::vector<QuestStateData> QuestsByPhases(const std::vector<QuestProgressionPhase>&) override {
        return started;
    }
    bool IsTutorialInstanceActive(const std::string& id) override { return id == tutorialInstance; }
    void SetupInstanceCompleteListener(SoloInstanceController&) override {}
    void CleanupInstanceCompleteListener(SoloInstanceController&) override {}
    void ReportGuidedTutorialInstanceStart() override {}
    void ReportGuidedTutorialInstanceEnd() override {}

    std::vector<QuestStateData> started;
    std::string tutorialInstance;
};

// `day` counts days since the Unix epoch and becomes milliseconds: day 2 gives 172,800,000. It has
// to be 64-bit, as a 32-bit product would overflow from day 25 on.
QuestStateData Started(std::string questID, std::int64_t day) {
    QuestStateData quest;
    quest.questID = std::move(questID);
    quest.phase = QuestProgressionPhase::Started;
    quest.dateCreated = TimeUtil::UnixTimeStampToDateTime(day * 86'400'000);
    return quest;
}

// Puts the quest book and the hooks in place before a test body runs. The root object and the
// fixture share one hooks object, so changing `hooks->started` inside a test takes effect on the
// next flow call.
class InstanceFlows : public WorldTest {
protected:
    InstanceFlows() {
        Corvel2::Instance().SetPart<WorldQuestHooks>(hooks);
        Book<QuestContentData>::Content quests;
        for (const auto& [id, source, target] :
             {std::tuple{"q1", "crypt", "crypt_a1"}, {"q2", "crypt", "crypt_a2"}, {"q3", "crypt", ""}}) {
            auto quest = std::make_shared<QuestContentData>();
            quest->sourceInstanceID = source;
            // For q3 the first character is the terminator, so its target stays unset rather than
            // being stored as an empty id.
            if (*target) quest->questInstanceID = target;
            quests.try_emplace(id, quest);
        }
        Codex::QuestBook().SetContent(std::move(quests));
    }
    std::shared_ptr<FakeQuestHooks> hooks = std::make_shared<FakeQuestHooks>();
};

// In the second case q2 is listed first but q1 was created a day earlier, so crypt_a1 shows that
// the creation date decides, not the list order. In the third, q3 is the oldest but has no target,
// and the choice passes on to q2.
TEST_F(InstanceFlows, TheOldestStartedQuestThatNamesATargetRedirectsTheInstance) {
    const struct {
        std::vector<QuestStateData> started;
        const char* opened;
    } cases[] = {
        {{}, "crypt"},
        {{Started("q2", 2), Started("q1", 1)}, "crypt_a1"},
        {{Started("q3", 1), Started("q2", 2)}, "crypt_a2"},  // a quest without a target never redirects
        {{Started("q3", 1)}, "crypt"},
    };
    for (const auto& [started, opened] : cases) {
        hooks->started = started;
        EXPECT_EQ(InstanceUtil::FindQuestOverrideSoloInstance("crypt"), opened);
    }
    // The override is applied before the request is built, so the server is asked for crypt_a1
    // although the caller named crypt.
    hooks->started = {Started("q1", 1)};
    InstanceUtil::OpenSoloInstanceWithContent("crypt");
    EXPECT_EQ(Sent().back(), "soloin_get");
    EXPECT_EQ(LastParameters()->GetUtfString("inst01"), "crypt_a1");
}

// The scene needs both a run in the state and the content record. The second case lacks the run
// and the third lacks the content, and both fall back to the pre-instance window.
TEST_F(InstanceFlows, ASoloAnswerOpensTheSceneWithARunAndThePreInstanceWindowWithout) {
    auto content = JsonPayload("inst", R"({"instanceID":"crypt","territoryID":"ter01"})");
    const struct {
        const char* state;
        bool withContent;
        const char* shown;
    } cases[] = {
        {R"({"__serializedType":"SoloInstanceStateData","_id":"r","currentRun":{"currentNode":"s"}})", true,
         "solo scene crypt at s"},
        {R"({"__serializedType":"SoloInstanceStateData","_id":"r"})", true, "pre-instance ?"},
        {R"({"__serializedType":"SoloInstanceStateData","_id":"r","currentRun":{}})", false,
         "pre-instance ?"},
    };
    for (const auto& [state, withContent, shown] : cases) {
        world->shown.clear();
        InstanceUtil::OpenSoloInstanceWithContent("crypt");
        auto answer = JsonPayload("insts", state);
        if (withContent) VarnObjectExtensions::PutJsonText(*answer, "inst", R"({"instanceID":"crypt"})");
        Answer(answer);
        EXPECT_EQ(world->shown, std::vector<std::string>{shown}) << state;
        EXPECT_TRUE(views->holders.empty());
    }
    // The tutorial check is made with the content's instance id, crypt, not with the state id r
    // from the reference. An empty run object still counts as a run, but it has no current node,
    // so nothing follows "at".
    hooks->tutorialInstance = "crypt";
    world->shown.clear();
    InstanceUtil::OpenInstance(InstanceRef(InstanceType::Solo, "r"));
    auto answer =
        JsonPayload("insts", R"({"__serializedType":"SoloInstanceStateData","_id":"r","currentRun":{}})");
    VarnObjectExtensions::PutJsonText(*answer, "inst", R"({"instanceID":"crypt"})");
    Answer(answer);
    EXPECT_EQ(world->shown.back(), "solo scene crypt (tutorial) at ");
}

TEST_F(InstanceFlows, AStartAnswerWithoutItsRecordsShowsAnErrorAndReleasesTheLoadingScreen) {
    InstanceUtil::DoStartSoloInstanceRunFlow("crypt", "formation1");
    EXPECT_EQ(Sent().back(), "soloin_st");
    EXPECT_EQ(LastParameters()->GetUtfString("for01"), "formation1");
    // One holder is taken while the start request is waiting. The failing answer has to release
    // it, or the loading screen would stay up.
    EXPECT_EQ(views->holders.size(), 1u);
    Answer(JsonPayload("insts", R"({"__serializedType":"SoloInstanceStateData","_id":"r","currentRun":{}})"));
    EXPECT_TRUE(views->holders.empty());
    ASSERT_EQ(world->shown.size(), 1u);
    EXPECT_EQ(world->shown[0],
              "error box Error: There was an error loading the instance: The instance could not be read. "
              "(code: 0)");
    EXPECT_THROW(InstanceUtil::DoStartSoloInstanceRunFlow("", "f"), std::invalid_argument);
}

TEST_F(InstanceFlows, InstanceErrorsShowTheLockedFormationChoiceOrTheCodedText) {
    // Code 17 leads to a two-button choice instead of the plain box. `{0}` and `%s` come back
    // unchanged, so the server's message is inserted as data and not treated as a format string.
    InstanceUtil::OnInstanceError(17, "Your formation is in use {0}");
    EXPECT_EQ(world->shown.back(), "choice Error: Your formation is in use {0} [Continue/Manage]");
    views->lastCancel();
    EXPECT_EQ(world->shown.back(), "instances window None");
    InstanceUtil::OnInstanceError(4, "Bad {0} %s");
    EXPECT_EQ(world->shown.back(),
              "error box Error: There was an error loading the instance: Bad {0} %s (code: 4)");
}

TEST_F(InstanceFlows, ALiveInstanceOpensByItsTypeAndPhase) {
    int errors = 0;
    // Neither type can be opened this way: each call shows the box, runs the error callback once
    // and sends nothing.
    for (const auto type : {InstanceType::Keystone, InstanceType::Event}) {
        InstanceUtil::OpenInstance(InstanceRef(type, "x"), [&](std::int16_t, const auto&) { ++errors; });
        EXPECT_EQ(world->shown.back(), "error box Error: Cannot open instance.");
    }
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(Sent().empty());

    // `runs` is spliced in as raw JSON and must be a complete object, while `phase` gets its
    // quotes here.
    const auto group = [](const char* phase, const char* runs) {
        auto answer = JsonPayload(
            "insts", std::string(R"({"__serializedType":"GroupInstanceStateData","_id":"g",)") +
                         R"("summonerCharID":"boss","phase":")" + phase + R"(","runs":)" + runs + "}");
        VarnObjectExtensions::PutJsonText(
            *answer, "inst", R"({"__serializedType":"GroupInstanceContentData","instanceID":"keep"})");
        return answer;
    };
    // While the phase is Running, the keys in `runs` decide: with "me" the local character has a
    // run and enters the scene, with just "mate" the pre-instance window opens. The lobby case has
    // a "me" run too, so there the phase takes precedence.
    const struct {
        const char* phase;
        const char* runs;
        const char* shown;
    } cases[] = {{"Lobby", R"({"me":{}})", "lobby keep of boss"},
                 {"Running", R"({"me":{}})", "group scene keep"},
                 {"Running", R"({"mate":{}})", "pre-instance keep"}};
    for (const auto& [phase, runs, shown] : cases) {
        InstanceUtil::OpenInstance(InstanceRef(InstanceType::Group, "g"));
        EXPECT_EQ(LastParameters()->GetBool("grpin02"), true);
        EXPECT_FALSE(LastParameters()->ContainsKey("grpin01"));
        Answer(group(phase, runs));
        EXPECT_EQ(world->shown.back(), shown) << phase << " " << runs;
    }
    InstanceUtil::OpenInstance(InstanceRef(InstanceType::Group, "g"));
    Answer();
    EXPECT_EQ(
        world->shown.back(),
        "error box Error: There was an error loading the instance: The instance could not be read. (code: 0)")
        << "an answer without a state opens nothing";
}

TEST_F(InstanceFlows, AGroupInstanceFromATerritoryNodeIsFetchedThenOpenedByReference) {
    // Opening by node takes two requests: the first answer supplies the state id g7, which the
    // second sends back inside a reference written as JSON text.
    InstanceUtil::OpenGroupInstanceWithContent("keep");
    EXPECT_EQ(views->loadingShown, 1);
    Answer(JsonPayload("insts", R"({"__serializedType":"GroupInstanceStateData","_id":"g7"})"));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"grpin_node", "grpin_get"}));
    EXPECT_EQ(LastParameters()->GetUtfString("instref"), R"({"instanceType":"Group","mongoID":"g7"})");

    // The first flow's get is still waiting here, so an empty answer must use it up before the
    // error can reach the new node request.
    InstanceUtil::OpenGroupInstanceWithContent("keep");
    Answer();  // the get of the first
    AnswerError(3, "full");
    EXPECT_EQ(world->shown.back(), "error box Error: full (code: 3)");
}

TEST_F(InstanceFlows, ActiveInstancesReachEveryListenerBeforeTheRequest) {
    // This event is static and hears any such request, while the one below belongs to a single
    // request object. The shared list `heard` records that the static one fires first.
    std::vector<std::string> heard;
    GetActiveInstancesRequest::OnAnyActiveInstances().Add(
        [&](const GetActiveInstancesRequest::TileList& tiles) {
            heard.push_back("all " + tiles[0]->instanceID);
        });
    auto request = std::make_shared<GetActiveInstancesRequest>(InstanceType::Group);
    request->OnGetActiveInstances.Add([&](const GetActiveInstancesRequest::TileList& tiles) {
        heard.push_back("own " + tiles[0]->instanceID);
    });
    Server::Instance()->SendRequest(request);
    EXPECT_EQ(LastParameters()->GetUtfString("instyp"), "\"Group\"");
    Answer(JsonPayload(
        "instils",
        R"([{"__serializedType":"GroupInstanceTileData","instanceID":"keep","summonerName":"<b>x</b>"}])"));
    EXPECT_EQ(heard, (std::vector<std::string>{"all keep", "own keep"}));
}

TEST_F(InstanceFlows, RaidsAreEnteredOnlyWhileTheirEntryRunsOnTheServerClock) {
    // At 10,000 ms the entry from 1,000 to 9,000 is over, while those from 2,000 to 20,000 and
    // from 3,000 to 30,000 both run. The earlier of the two is taken, and its start time, 2,000,
    // goes out with the request.
    ServerTime::SetServerTime(TimeUtil::UnixTimeStampToDateTime(10'000));
    RaidCalendarContentData calendar;
    for (const auto& [start, end] : {std::pair{1'000, 9'000}, {2'000, 20'000}, {3'000, 30'000}}) {
        RaidCalendarEntry entry;
        entry.raidContentID = "dragon";
        entry.startTime = TimeUtil::UnixTimeStampToDateTime(start);
        entry.endTime = TimeUtil::UnixTimeStampToDateTime(end);
        calendar.entries.push_back(entry);
    }
    Codex::RaidCalendar().SetContent(std::make_shared<RaidCalendarContentData>(calendar));
    RaidUtil::EnterRaid("wyrm");
    EXPECT_TRUE(Sent().empty());
    RaidUtil::EnterRaid("dragon");
    EXPECT_EQ(LastParameters()->GetLong("raiddate"), 2'000) << "the first running entry";
    AnswerError(5, "Closed");
    EXPECT_EQ(world->shown.back(), "error box Raid Request Failed: Closed(5)");
    RaidUtil::EnterRaid("dragon");
    Answer(JsonPayload("raidplayerstate", R"({"charID":"me","damageContributed":3})"));
    EXPECT_EQ(world->shown.back(), "raid battle");
}

TEST_F(InstanceFlows, UnlockedIdsKeepAnEmptyHighestProvinceAndAlwaysAnnounceAStoredOne) {
    auto& root = Corvel2::Instance();
    int unlocks = 0;
    root.OnMapDataUnlock.Add([&] { ++unlocks; });
    // The repeated pro01 raises the event again, because it isn't tied to a change of value. The
    // empty id neither raises it nor overwrites the stored pro01, so three answers give two
    // events.
    for (const char* province : {"pro01", "pro01", ""}) {
        auto request = std::make_shared<GetUnlockedTerritoriesRequest>();
        Server::Instance()->SendRequest(request);
        auto answer = std::make_shared<VarnObject>();
        answer->PutUtfString("ter01", "ter02");
        answer->PutUtfStringArray("ter02", {"ter01", "ter02"});
        answer->PutUtfString("pro01", province);
        answer->PutUtfStringArray("pro02", {std::string("p-") + province});
        Answer(answer);
    }
    EXPECT_EQ(unlocks, 2);
    EXPECT_EQ(root.highestUnlockedProvince(), "pro01");
    // Unlike the highest province, this list is replaced by each answer, so p-pro01 is gone after
    // the last one. `IsProvinceUnlocked` goes by the list, which is why pro01 is reported as
    // locked although it is the highest.
    EXPECT_EQ(root.UnlockedProvinces, std::vector<std::string>{"p-"});
    EXPECT_TRUE(ProvinceUtil::IsProvinceUnlocked("p-"));
    EXPECT_FALSE(ProvinceUtil::IsProvinceUnlocked("pro01"));

    bool ran = false;
    WorldUtil::LoadWorld([&] { ran = true; });
    EXPECT_TRUE(ran) << "known ids need no request";
}

TEST_F(InstanceFlows, MapFetchesHandleOneAnswerAndForgetTheirHandlersWhenTheConnectionDrops) {
    EXPECT_THROW(TerritoryUtil::OpenTerritory(""), std::invalid_argument);
    EXPECT_TRUE(Sent().empty());
    TerritoryUtil::OpenTerritory("ter01");
    AnswerError(4);
    EXPECT_EQ(world->shown.back(), "error box Error: There was an error entering the territory!");
    // Losing the connection while the request is waiting must remove its error handler. The error
    // is then raised directly on the response events to imitate a late reply, and the count stays
    // at the one box shown before.
    TerritoryUtil::OpenTerritory("ter01");
    Server::Instance()->OnConnectionLostEvent.Raise(ServerErrorCode());
    Server::Response()->OnGetTerritoryError.Raise(4, std::nullopt);
    EXPECT_EQ(world->shown.size(), 1u) << "a stale handler would show a second box";

    HomeUtil::GoHome();
    EXPECT_EQ(world->shown.size(), 1u) << "an unknown default town opens nothing";
    Book<TownContentData>::Content towns;
    auto town = std::make_shared<TownContentData>();
    town->townID = "burdens_rest";
    towns.try_emplace("burdens_rest", town);
    Codex::TownBook().SetContent(std::move(towns));
    HomeUtil::GoHome();
    EXPECT_EQ(world->shown.back(), "town burdens_rest");
}

TEST_F(InstanceFlows, ProvinceLoadsUseTheCachedStateAndUnlocksRefreshOnlyAnOpenProvince) {
    // A cached province is what marks a province map as open. With the cache empty, the pro01
    // state in this answer is not stored.
    auto unlock = std::make_shared<UnlockTerritoryRequest>("ter02");
    Server::Instance()->SendRequest(unlock);
    Answer(JsonPayload("prs", R"({"provinceID":"pro01"})"));
    EXPECT_FALSE(StateCaches::Instance().ProvinceCache.HasCachedData()) << "no province map is open";

    auto state = std::make_shared<ProvinceStateData>();
    state->provinceID = "pro01";
    StateCaches::Instance().ProvinceCache.StoreData(state);
    bool loaded = false;
    ProvinceUtil::LoadProvince("pro01", [&] { loaded = true; });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(views->loadingShown, 0) << "no loading screen for a cached province";
    EXPECT_THROW(ProvinceUtil::LoadProvince("", nullptr), std::invalid_argument);

    // With pro01 cached, the answer's pro02 replaces it, so the refresh depends on something being
    // cached and not on the ids agreeing. The parameter keyed pro01 separately carries the new
    // highest province.
    auto again = std::make_shared<UnlockTerritoryRequest>("ter02");
    Server::Instance()->SendRequest(again);
    auto answer = JsonPayload("prs", R"({"provinceID":"pro02"})");
    answer->PutUtfString("pro01", "pro02");
    Answer(answer);
    EXPECT_EQ(StateCaches::Instance().ProvinceCache.GetCachedData()->provinceID, "pro02");
    EXPECT_EQ(Corvel2::Instance().highestUnlockedProvince(), "pro02");
}

TEST_F(InstanceFlows, DeepLinksNavigateAndAnnounceTheirArrival) {
    Book<TownContentData>::Content towns;
    auto town = std::make_shared<TownContentData>();
    town->townID = "tidewatch";
    towns.try_emplace("tidewatch", town);
    Codex::TownBook().SetContent(std::move(towns));
    TownDeepLinkInstructionData link;
    link.townID = "tidewatch";
    TownDeepLinkHandler handler;
    int arrivals = 0;
    handler.OnArrive.Add([&] { ++arrivals; });
    // Arrival is announced within `Execute`, so the count is already 1 when the call returns.
    handler.Execute(link);
    EXPECT_EQ(world->shown.back(), "town tidewatch");
    EXPECT_EQ(arrivals, 1);

    InstanceDeepLinkInstructionData instance;
    instance.instanceID = "crypt";
    InstanceDeepLinkHandler().Execute(instance);
    EXPECT_EQ(Sent().back(), "soloin_get") << "a link without a listener still navigates";
    // An instruction of another kind throws instead of being ignored, so a caller has to pair each
    // link with its own handler.
    EXPECT_THROW(handler.Execute(instance), std::bad_cast);
}

}  // namespace
}  // namespace corvel::testing
