/*
 * Sends ally commands to a StandIn through a GameClient whose transport is a direct call to
 * Handle, then checks the answer and the items the player holds. Start builds the server on the
 * test's temporary folder and logs one fixed device in, so it has to come before any command.
 * Calling it again in the same test acts as a server restart over the same saved player. One test
 * edits a copy of the sample world first, to reach refusals that the plain world does not isolate.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>

#include "GameClient.h"
#include "SampleStandIn.h"
#include "StandIn.h"

namespace corvel::standin {
namespace {

using testing::FindState;
using testing::GameAnswer;
using testing::GameClient;

constexpr std::int64_t NOON = 1798804800000;

// A file that cannot be opened reads as empty text, which the parser rejects with an exception, so
// a wrong path fails the test at once.
boost::json::value ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return boost::json::parse(text.str());
}

void WriteJson(const std::filesystem::path& file, const boost::json::value& json) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a StandIn reads it.
    std::ofstream(file) << boost::json::serialize(json);
}

// The rank is the one the ally holds now, not the one being bought: 0 asks for rank 1.
VarnObject Training(const std::string& ally, std::int32_t rank) {
    VarnObject parameters;
    parameters.PutUtfString("itm00", ally);
    parameters.PutInt("trainrnk", rank);
    return parameters;
}

/// A stand-in of the sample world, or of the world in the given folder, whose new players begin at the
/// named start.
class AllyServer : public ::testing::Test {
protected:
    void Start(const std::string& start = "", std::filesystem::path world = testing::SampleWorld()) {
        auto options = testing::SampleStandInOptions(folder.path, [] { return NOON; });
        options.worldFolder = std::move(world);
        options.start = start;
        standIn.reset();
        standIn = std::make_unique<StandIn>(options);
        ASSERT_EQ(client.Login("device-allies").status, 200);
    }

    boost::json::value Items() { return client.Send("inv_getlist").Json("itms"); }
    std::int64_t Held(std::string_view type, std::string_view id) {
        // FindState returns a pointer into the list it searches, so the list needs a name that
        // outlives the pointer.
        const auto items = Items();
        const auto* state = FindState(items, type, id);
        return state ? state->at("quantity").to_number<std::int64_t>() : 0;
    }
    // Gives -1 when the answer does not list the item, which keeps "not touched" apart from "spent
    // down to 0". Held, by contrast, gives 0 for an item that is missing.
    static std::int64_t Saved(const GameAnswer& answer, std::string_view type, std::string_view id) {
        const auto saved = answer.Json("invsr");
        const auto* state = FindState(saved.at("items"), type, id);
        return state ? state->at("quantity").to_number<std::int64_t>() : -1;
    }

    // Declared before standIn so that it is destroyed after it, and the server never outlives its
    // folder.
    testing::TemporaryFolder folder{"allies"};
    std::unique_ptr<StandIn> standIn;
    // The handler looks standIn up on each request, so the same client goes on working after Start
    // has replaced the server.
    GameClient client{[this](const HttpRequest& request) { return standIn->Handle(request); }};
};

TEST_F(AllyServer, ATrainingRankTakesTheClassLesserAndGreaterSealsAndGoldOfTheRuleAndIsKept) {
    Start();
    // Rank 1 costs a knight's seal, two lesser sigils, no greater one and 500 gold.
    const auto bought = client.Send("pntr", Training("brannoc", 0));
    ASSERT_FALSE(bought.IsError()) << bought.payload->GetUtfString("err02").value_or("");
    EXPECT_EQ(Saved(bought, "Seal", "knight"), 2);
    EXPECT_EQ(Saved(bought, "Seal", "lesser_sigil"), 2);
    EXPECT_EQ(Saved(bought, "Seal", "greater_sigil"), -1) << "a cost of none touches nothing";
    EXPECT_EQ(Saved(bought, "Currency", "gold"), 1000);
    const auto saved = bought.Json("invsr");
    const auto* ally = FindState(saved.at("items"), "Ally", "brannoc");
    ASSERT_TRUE(ally);
    EXPECT_EQ(ally->at("trainingRank").as_int64(), 1);

    // Rank 2 asks for four lesser sigils; two are left, and nothing is taken.
    const auto poor = client.Send("pntr", Training("brannoc", 1));
    EXPECT_EQ(poor.ErrorCode(), 18);
    EXPECT_FALSE(poor.payload->GetUtfString("err02").value_or("").empty());

    // The same folder and the same device: what is read below comes from the saved player, not
    // from the memory of the first server.
    Start();
    const auto items = Items();
    EXPECT_EQ(FindState(items, "Ally", "brannoc")->at("trainingRank").as_int64(), 1) << "after a new log-in";
    EXPECT_EQ(Held("Seal", "knight"), 2);
    EXPECT_EQ(Held("Seal", "greater_sigil"), 1);
    EXPECT_EQ(Held("Currency", "gold"), 1000);
}

TEST_F(AllyServer, RefusesATrainingRankThatIsNotForSaleWithACodeAndAReasonAndChangesNothing) {
    // A world in which Brannoc has every rank of the rule, Sefa's own ladder stops one rank short of it,
    // and the seals are plenty, so that only the rank itself can stand in the way.
    const auto world = folder.path / "world";
    // The edits go into a copy inside the temporary folder, so the sample world stays as it is for
    // other tests.
    std::filesystem::copy(testing::SampleWorld(), world, std::filesystem::copy_options::recursive);
    auto allies = ReadJson(world / "codex" / "Allies.json");
    allies.at("sefa").at("trainingRankProgression").as_array().pop_back();
    WriteJson(world / "codex" / "Allies.json", allies);
    auto items = ReadJson(world / "new-player.json").at("items").as_array();
    for (auto& item : items) {
        auto& entry = item.as_object();
        if (entry.at("itemID") == "brannoc" && entry.at("itemType") == "Ally")
            entry["state"] = {{"trainingRank", 3}};
        if (entry.at("itemID") == "sefa" && entry.at("itemType") == "Ally")
            entry["state"] = {{"trainingRank", 2}};
        if (entry.at("itemType") == "Seal") entry["quantity"] = 50;
        if (entry.at("itemID") == "gold") entry["quantity"] = 100000;
    }
    WriteJson(world / "starts" / "well-trained.json", boost::json::object{{"items", items}});
    Start("well-trained", world);
    const auto before = Items();

    VarnObject nameless;
    nameless.PutInt("trainrnk", 0);
    // Brannoc holds 3, so 2 fails as a rank not held, while 3 matches but has no next rank; both
    // give code 4. Sefa's 2 matches as well, and only her shortened ladder stops it.
    const struct {
        const char* why;
        VarnObject parameters;
        std::int16_t code;
    } cases[] = {{"no ally named", nameless, 1},
                 {"an ally not held", Training("maelis", 0), 2},
                 {"a rank that is not the one held", Training("brannoc", 2), 4},
                 {"past the rule's last rank", Training("brannoc", 3), 4},
                 {"past the ally's own ladder", Training("sefa", 2), 4}};
    for (const auto& [why, parameters, code] : cases) {
        const auto answer = client.Send("pntr", parameters);
        EXPECT_EQ(answer.ErrorCode(), code) << why;
        EXPECT_FALSE(answer.payload->GetUtfString("err02").value_or("").empty()) << why;
    }
    // The whole item list is compared, so a seal or a coin taken by any of the refusals would
    // show.
    EXPECT_EQ(Items(), before);
    // One purchase that succeeds shows that the refusals came from their own cases and not from a
    // broken copy of the world.
    EXPECT_FALSE(client.Send("pntr", Training("ilvaine", 0)).IsError()) << "the world still sells ranks";
}

TEST_F(AllyServer, ALevelThePlayerCannotPayForIsRefusedAsTooLittleGold) {
    Start("no-gold");
    VarnObject feed;
    feed.PutUtfString("ally", "sefa");
    feed.PutUtfString("exp", "tattered_primer");
    // Two primers bring sefa to the 200 experience checked below, so that gold is what the level
    // lacks. The refusal must leave that experience unspent.
    ASSERT_FALSE(client.Send("ally_use_exp", feed).IsError());
    ASSERT_FALSE(client.Send("ally_use_exp", feed).IsError());
    VarnObject level;
    level.PutUtfString("ally01", "sefa");
    const auto refused = client.Send("ally_lvl_up", level);
    EXPECT_EQ(refused.ErrorCode(), 7);
    EXPECT_FALSE(refused.payload->GetUtfString("err02").value_or("").empty());
    const auto items = Items();
    EXPECT_EQ(FindState(items, "Ally", "sefa")->at("level").as_int64(), 1);
    EXPECT_EQ(FindState(items, "Ally", "sefa")->at("experience").as_int64(), 200);
}

TEST_F(AllyServer, TheTwentyShardStartBuysBrannocsSecondShardRank) {
    Start("brannoc-shards");
    VarnObject rank;
    rank.PutUtfString("itm00", "brannoc");
    // As with training, this is the rank held: sending 1 buys shard rank 2.
    rank.PutInt("shrdrnk", 1);
    const auto bought = client.Send("pnsr", rank);
    ASSERT_FALSE(bought.IsError()) << bought.payload->GetUtfString("err02").value_or("");
    // All twenty shards are spent. The answer still lists them with 0, where -1 would mean they
    // were not touched.
    EXPECT_EQ(Saved(bought, "Shard", "brannoc"), 0);
    EXPECT_EQ(Saved(bought, "Currency", "gold"), 1500 - 300);
    const auto saved = bought.Json("invsr");
    EXPECT_EQ(FindState(saved.at("items"), "Ally", "brannoc")->at("shardRank").as_int64(), 2);
}

TEST_F(AllyServer, ANewPlayersAlliesComeWithTheStrengthOfTheirBaseStatsAtLevelOne) {
    Start();
    const auto items = Items();
    // Brannoc: 420 health / 6 + 10 luck x 0.07 + 38 attack + (40 + 22) defense / 4.
    EXPECT_EQ(FindState(items, "Ally", "brannoc")->at("powerLevel").as_int64(), 124);
    for (const auto* id : {"sefa", "ilvaine", "torvik"})
        EXPECT_GT(FindState(items, "Ally", id)->at("powerLevel").as_int64(), 0) << id;
}

}  // namespace
}  // namespace corvel::standin
