/*
 * Drives the quest, territory and tutorial commands of a StandIn held in the test's own process,
 * with requests passed straight to its Handle method. The fixture logs one device in under a fixed
 * clock; the tests then send batches of quest actions and read the phases, counts and territories
 * in each answer. State builds up over the requests of a test, so the order of the calls matters.
 * As used here, a quest stands at 1 when unlocked, 2 when started, 3 when its condition is met, 4
 * when ended and 5 when looted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "GameClient.h"
#include "SampleStandIn.h"
#include "StandIn.h"

namespace corvel::standin {
namespace {

using testing::FindState;
using testing::GameAnswer;
using testing::GameClient;

// Read as milliseconds since the Unix epoch, this is 20819 whole days and 43200 seconds, which is
// midday UTC. A fixed clock keeps results from depending on when the tests run.
constexpr std::int64_t NOON = 1798804800000;

/// A batch of the client's form: {"quest": [actions...]}.
VarnObject Batch(const std::string& json) {
    VarnObject parameters;
    VarnObjectExtensions::PutJsonText(parameters, "questprogupdates", json);
    return parameters;
}

// The members are pasted in as raw JSON without escaping, so they must be ready "key":value pairs
// with no leading comma. Action("A", "\"k\":1") gives {"__serializedType":"A","k":1}.
std::string Action(std::string_view tag, std::string_view members = "") {
    return "{\"__serializedType\":\"" + std::string(tag) + "\"" + (members.empty() ? "" : ",") +
           std::string(members) + "}";
}

VarnObject Quest(std::string id) {
    VarnObject parameters;
    parameters.PutUtfString("questid", std::move(id));
    return parameters;
}

// Members are destroyed in reverse order, so the StandIn goes before the folder that holds its
// data.
class QuestServer : public ::testing::Test {
protected:
    QuestServer() {
        auto options = testing::SampleStandInOptions(folder.path, [] { return NOON; });
        options.port = 47812;
        standIn = std::make_unique<StandIn>(options);
        EXPECT_EQ(client.Login("device-quests").status, 200);
    }

    /// The phase of each quest that the answer lists, by id.
    static std::map<std::string, std::int64_t> Phases(const GameAnswer& answer) {
        // A quest that the answer leaves out gets no entry. Indexing the result with such an id
        // would yield 0, so the tests use contains() to show that a quest was not listed.
        std::map<std::string, std::int64_t> phases;
        const auto states = answer.Json("queststates");
        for (const auto& state : states.as_array())
            phases[std::string(state.at("questID").as_string())] =
                state.at("phase").to_number<std::int64_t>();
        return phases;
    }

    // Sends all the actions for one quest in a single request: actions a and b for first_blood
    // become {"first_blood":[a,b]}.
    GameAnswer Update(std::string_view questID, const std::vector<std::string>& actions) {
        std::string list;
        for (const auto& action : actions) list += (list.empty() ? "" : ",") + action;
        return client.Send("update_quests", Batch("{\"" + std::string(questID) + "\":[" + list + "]}"));
    }

    testing::TemporaryFolder folder{"quests"};
    std::unique_ptr<StandIn> standIn;
    // The lambda looks standIn up at each request, so a test may replace the StandIn and keep
    // using this client.
    GameClient client{[this](const HttpRequest& request) { return standIn->Handle(request); }};
};

TEST_F(QuestServer, AQuestMovesThroughItsPhasesAndIsLootedOnce) {
    const auto startup = Action("StartupQuestActionData");
    auto answer = Update("first_blood", {startup});
    ASSERT_FALSE(answer.IsError());
    EXPECT_EQ(Phases(answer)["first_blood"], 2) << "unlocked, and a start without condition passes at once";

    answer = Update("first_blood", {Action("CompleteBattleQuestActionData", R"("battleID":"wolfden_2")")});
    EXPECT_FALSE(Phases(answer).contains("first_blood")) << "another battle changes nothing";
    answer = Update("first_blood", {Action("CompleteBattleQuestActionData", R"("battleID":"wolfden_1")")});
    EXPECT_EQ(Phases(answer)["first_blood"], 3);
    answer = Update("first_blood", {Action("EndQuestWithNPCQuestActionData",
                                           R"("npcID":"warden_holt","questID":"first_blood")")});
    EXPECT_EQ(Phases(answer)["first_blood"], 4);

    answer = client.Send("loot_quest", Quest("first_blood"));
    ASSERT_FALSE(answer.IsError());
    EXPECT_EQ(Phases(answer)["first_blood"], 5);
    const auto saved = answer.Json("invsr");
    const auto* gold = FindState(saved.at("items"), "Currency", "gold");
    ASSERT_NE(gold, nullptr);
    // The 1500 gold that a fresh player holds here, plus 100 from the quest.
    EXPECT_EQ(gold->at("quantity").to_number<std::int64_t>(), 1600);
    EXPECT_EQ(client.Send("loot_quest", Quest("first_blood")).ErrorCode(), 4) << "a quest is looted once";

    // Beside the tutorial's quest, which a player past the tutorial has looted.
    const auto states = client.Send("get_quests").Json("queststates");
    EXPECT_EQ(states.as_array().size(), 2u);
}

TEST_F(QuestServer, NPCConditionsNeedTheirNPCAndQuestAndCountsNeedTheirTotal) {
    Update("the_wolfden", {Action("StartupQuestActionData")});
    // Each action has one half right: the first names the proper NPC with another quest, the
    // second the proper quest with another NPC. The halves must not add up across a batch.
    auto answer = Update(
        "the_wolfden",
        {Action("AcceptQuestFromNPCQuestActionData", R"("npcID":"warden_holt","questID":"other")"),
         Action("AcceptQuestFromNPCQuestActionData", R"("npcID":"mother_brisk","questID":"the_wolfden")")});
    EXPECT_FALSE(Phases(answer).contains("the_wolfden"));
    answer = Update("the_wolfden", {Action("AcceptQuestFromNPCQuestActionData",
                                           R"("npcID":"warden_holt","questID":"the_wolfden")")});
    EXPECT_EQ(Phases(answer)["the_wolfden"], 2);

    // Each wolf of a battle won is one kill of the six asked for; other enemies and unknown battles are none.
    const auto won = [](std::string_view battle) {
        return Action("KillCompletionQuestActionData", "\"battleID\":\"" + std::string(battle) + "\"");
    };
    // Takes the first listed state, which is the right one only while the answer lists a single
    // quest. The lambda returns by value, so the result does not point into the parsed answer.
    const auto count = [](const GameAnswer& answer) {
        return answer.Json("queststates").at(0).at("completionCriteriaProgress").at("count");
    };
    answer = Update("the_wolfden", {won("wolfden_1")});
    EXPECT_EQ(count(answer), 1) << "one ash wolf";
    // Neither battle adds to the count, and the unknown one does not turn the request into an
    // error. With no progress made, the quest is left out of the answer.
    answer = Update("the_wolfden", {won("old_mill_1"), won("no_such_battle")});
    EXPECT_FALSE(Phases(answer).contains("the_wolfden")) << "a boar is no wolf";
    answer = Update("the_wolfden", {won("wolfden_2")});
    EXPECT_EQ(Phases(answer)["the_wolfden"], 2);
    EXPECT_EQ(count(answer), 4) << "three ash wolves over two waves";
    answer = Update("the_wolfden", {won("wolfden_boss")});
    EXPECT_EQ(Phases(answer)["the_wolfden"], 3) << "two ash wolves and their alpha";
    // The running total goes 1, then 1 + 3 = 4, then 4 + 3 = 7, which is held at the 6 asked for.
    EXPECT_EQ(count(answer), 6) << "the count stops at the target";
    // Meeting the kill count opens nothing yet; the territory comes with phase 4, when the quest
    // is ended with its NPC.
    EXPECT_FALSE(answer.payload->ContainsKey("ter01"));

    answer = Update("the_wolfden", {Action("EndQuestWithNPCQuestActionData",
                                           R"("npcID":"warden_holt","questID":"the_wolfden")")});
    EXPECT_EQ(Phases(answer)["the_wolfden"], 4);
    EXPECT_EQ(answer.payload->GetUtfString("ter01"), "greywater") << "the quest opens its territory";
    // "ter01" carries the newly opened territory, while "ter02" lists all that are open, including
    // the one held before.
    EXPECT_EQ(answer.payload->GetUtfStringArray("ter02"),
              (std::vector<std::string>{"hollowfen", "greywater"}));
    EXPECT_FALSE(answer.payload->ContainsKey("pro01")) << "its province was open already";

    // The Wolfden's quest is at phase 4 and has not been looted, so having ended is enough to
    // unlock the next one.
    answer = Update("the_old_mill", {Action("UnlockOnQuestActionData", R"("questID":"the_wolfden")")});
    EXPECT_EQ(Phases(answer)["the_old_mill"], 1) << "unlocked by the ended quest";
}

TEST_F(QuestServer, ATerritoryOpensOnlyOnceEveryQuestThatItsProvinceNodeAsksForHasEnded) {
    // A world in which the first blood names Greywater among the territories it opens while Greywater's node
    // still asks for the Wolfden, the Wolfden's quest names nothing, and the Saltmarch's coast, in a province
    // not yet open, asks for the first blood alone.
    const auto world = folder.path / "world";
    // The edits go to a copy inside the temporary folder, so the sample world that other tests
    // share stays as it is.
    std::filesystem::copy(testing::SampleWorld(), world, std::filesystem::copy_options::recursive);
    // Reads one book of the copied world, lets the caller change the parsed JSON and writes it
    // back. Both file streams are temporaries that close with their statements, so the book is
    // closed before it is rewritten and complete when edit returns.
    const auto edit = [&](const char* book, const std::function<void(boost::json::value&)>& change) {
        const auto file = world / "codex" / book;
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        auto json = boost::json::parse(text.str());
        change(json);
        std::ofstream(file) << boost::json::serialize(json);
    };
    edit("Quests.json", [](boost::json::value& quests) {
        quests.at("first_blood").as_object()["territoriesUnlocked"] = boost::json::array{"greywater"};
        quests.at("the_wolfden").as_object()["territoriesUnlocked"] = boost::json::array();
    });
    edit("Provinces.json", [](boost::json::value& provinces) {
        provinces.at("saltmarch").at("nodes").as_array()[0].as_object()["questsRequired"] =
            boost::json::array{"first_blood"};
    });
    // The fixture's StandIn has to go before its successor opens the same player folder, or two
    // instances would hold that folder at once. The new one is built after the edits, with
    // worldFolder pointing at the changed copy.
    standIn.reset();
    auto options = testing::SampleStandInOptions(folder.path, [] { return NOON; });
    options.port = 47812;
    options.worldFolder = world;
    standIn = std::make_unique<StandIn>(options);
    ASSERT_EQ(client.Login("device-quests").status, 200);
    // Sent twice, as a probe: refused while Greywater is closed, accepted once it is open.
    VarnObject greywater;
    greywater.PutUtfString("ter01", "greywater");

    // The first blood's end opens the coast and its province, but not the Greywater that it names.
    Update("first_blood", {Action("StartupQuestActionData")});
    Update("first_blood", {Action("CompleteBattleQuestActionData", R"("battleID":"wolfden_1")")});
    auto answer = Update("first_blood", {Action("EndQuestWithNPCQuestActionData",
                                                R"("npcID":"warden_holt","questID":"first_blood")")});
    ASSERT_EQ(Phases(answer)["first_blood"], 4);
    EXPECT_EQ(answer.payload->GetUtfString("ter01"), "saltmarch_coast");
    EXPECT_EQ(answer.payload->GetUtfStringArray("ter02"),
              (std::vector<std::string>{"hollowfen", "saltmarch_coast"}));
    EXPECT_EQ(answer.payload->GetUtfString("pro01"), "saltmarch");
    EXPECT_TRUE(client.Send("ter_get", greywater).IsError()) << "opened before the Wolfden's quest ended";

    // The Wolfden's end opens Greywater, though the quest names no territory.
    Update("the_wolfden",
           {Action("StartupQuestActionData"),
            Action("AcceptQuestFromNPCQuestActionData", R"("npcID":"warden_holt","questID":"the_wolfden")")});
    // One, three and three kills meet the target of six, so the quest is ready to be ended.
    for (const char* battle : {"wolfden_1", "wolfden_2", "wolfden_boss"})
        Update("the_wolfden",
               {Action("KillCompletionQuestActionData", std::string(R"("battleID":")") + battle + "\"")});
    answer = Update("the_wolfden", {Action("EndQuestWithNPCQuestActionData",
                                           R"("npcID":"warden_holt","questID":"the_wolfden")")});
    ASSERT_EQ(Phases(answer)["the_wolfden"], 4);
    EXPECT_EQ(answer.payload->GetUtfString("ter01"), "greywater");
    // Greywater stands before the coast although it opened later, so the list does not follow the
    // order of opening.
    EXPECT_EQ(answer.payload->GetUtfStringArray("ter02"),
              (std::vector<std::string>{"hollowfen", "greywater", "saltmarch_coast"}));
    EXPECT_FALSE(answer.payload->ContainsKey("pro01")) << "its province was open already";
    EXPECT_FALSE(client.Send("ter_get", greywater).IsError());
}

TEST_F(QuestServer, ItemsHeldAreCountedFromThePlayersOwnInventory) {
    Update("a_full_purse", {Action("StartupQuestActionData")});
    // Claims 9000 gold, which would more than meet the target if the client's figure were
    // believed. The count that comes back is the inventory's 1500.
    const auto claim = Action("CollectItemQuestActionData",
                              R"("itemQty":{"item":{"itemType":1,"itemID":"gold"},"quantity":9000})");
    const auto answer = Update("a_full_purse", {claim});
    EXPECT_EQ(Phases(answer)["a_full_purse"], 2) << "1500 held of 2000, whatever the client says";
    EXPECT_EQ(answer.Json("queststates").at(0).at("completionCriteriaProgress").at("count"), 1500);
}

TEST_F(QuestServer, MalformedBatchesAndUnknownQuestsAreRefusedOrIgnored) {
    EXPECT_EQ(client.Send("update_quests").ErrorCode(), 1);
    // The value under a quest's id must be an array of actions; a string there fails the whole
    // request.
    EXPECT_EQ(client.Send("update_quests", Batch(R"({"first_blood":"not a list"})")).ErrorCode(), 1);
    // An unknown quest in a well-formed batch is skipped: the answer still carries a list of
    // states, and it is empty.
    EXPECT_TRUE(Phases(Update("no_such_quest", {Action("StartupQuestActionData")})).empty());
    EXPECT_EQ(client.Send("loot_quest", Quest("no_such_quest")).ErrorCode(), 2);
    // Code 2 above marks an id that no quest has. Code 4 marks a known quest that cannot be looted
    // in its present phase, whether it has not ended, as here, or was looted already.
    EXPECT_EQ(client.Send("loot_quest", Quest("first_blood")).ErrorCode(), 4);
    // Viewing needs no earlier start: the quest is marked although no action was sent for it.
    EXPECT_EQ(client.Send("view_quest", Quest("first_blood")).Json("queststates").at(0).at("viewed"), true);
}

TEST_F(QuestServer, TutorialStepsOnlyMoveForwardAndEachScreenTutorialIsListedOnce) {
    VarnObject reset;
    reset.PutUtfString("tut_guide_st", "Battle");
    auto answer = client.Send("tut_res", reset);
    // The step named in a reset does not itself count as reached, so resetting to "Battle" leaves
    // "None" as the highest.
    EXPECT_EQ(answer.Json("tut_state").at("highestGuidedTutorial"), "None");
    VarnObject step;
    step.PutUtfString("tut_guide_st", "Town");
    EXPECT_EQ(client.Send("tut_up", step).Json("tut_state").at("highestGuidedTutorial"), "Town");
    step.PutUtfString("tut_guide_st", "Battle");
    // "Battle" comes before "Town", so sending it late is accepted but leaves the highest step
    // where it was.
    EXPECT_EQ(client.Send("tut_up", step).Json("tut_state").at("highestGuidedTutorial"), "Town");

    VarnObject unknown;
    unknown.PutUtfString("tut_trig_st", "Nowhere");
    EXPECT_EQ(client.Send("tut_up", unknown).ErrorCode(), 1);
    EXPECT_EQ(client.Send("tut_up").ErrorCode(), 1);
    VarnObject kind;
    kind.PutUtfString("tut_trig_st", "Shop");
    const auto shown = client.Send("tut_up", kind).Json("tut_state").at("triggeredTutorial").as_array();
    // Counting the entries, rather than searching for one, fails both when "Shop" is missing and
    // when it is listed twice.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), boost::json::value("Shop")), 1);
}

}  // namespace
}  // namespace corvel::standin
