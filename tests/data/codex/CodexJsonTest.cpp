/*
 * Feeds JSON text into the codex books and checks what is stored, what survives a failed read and
 * what the player is told. Load fills one book directly, while Update walks a list of named
 * elements and also records their hashes. A rule whose kind can't be told still counts as an entry
 * but yields no record.
 */
#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/codex/Codex.h"
#include "foundation/json/JsonError.h"

namespace corvel {
namespace {

class CodexJsonTest : public testing::DataTest {
protected:
    // Captures the vector by reference, so the vector must outlive the reader; each test keeps it
    // in a local.
    static Codex::ElementReader Reader(const std::vector<CodexElement>& elements) {
        return [&elements](std::size_t index) { return elements.at(index); };
    }
};

// "b" comes before "a" in the text and in Keys, so records must not pass through a sorted
// container on the way in.
TEST_F(CodexJsonTest, ABookReadsItsRecordsInTheOrderOfTheJsonObject) {
    Codex::AllyBook().Load(R"({"b": {"itemID": "b", "fighterClass": "Wizard"},
                               "a": {"itemID": "a", "itemType": "Ally", "displayName": "Brann"}})");
    EXPECT_EQ(Codex::AllyBook().Keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(Codex::AllyBook().Lookup("b")->fighterClass, FighterClass::Wizard);
    EXPECT_EQ(Codex::AllyBook().Lookup("a")->itemType, ItemType::Ally);
}

TEST_F(CodexJsonTest, MalformedJsonLeavesTheEntryAndItsHashAndShowsTheReadMessage) {
    struct Log : ContentErrorPresenter {
        std::vector<std::string> shown;
        void ShowSupportPromptError(const std::string& message) override { shown.push_back(message); }
    };
    auto log = std::make_shared<Log>();
    Codex::SetErrorPresenter(log);
    const std::vector<CodexElement> first{{"Currencies", R"({"gold": {"itemID": "gold"}})", "h1"}};
    Codex::Update(first.size(), Reader(first));
    // The text breaks off in the middle of the record. Parsing must finish before the book is
    // touched, or the old gold record and its hash h1 would be lost. The exception also ends the
    // walk, so Seals behind it gets no hash.
    const std::vector<CodexElement> broken{{"Currencies", R"({"gold": {"itemID": )", "h2"},
                                           {"Seals", "{}", "h3"}};
    EXPECT_THROW(Codex::Update(broken.size(), Reader(broken)), JsonError);
    EXPECT_NE(Codex::CurrencyBook().Lookup("gold"), nullptr);
    EXPECT_EQ(Codex::CurrencyBook().DataHash(), "h1");
    EXPECT_FALSE(Codex::SealBook().DataHash());
    // This text is well-formed, but sealType holds an array. A value of the wrong shape fails with
    // the same exception and message as broken text, so the log ends with two equal lines.
    const std::vector<CodexElement> misfit{{"Seals", R"({"lesser": {"sealType": [1]}})", "h4"}};
    EXPECT_THROW(Codex::Update(misfit.size(), Reader(misfit)), JsonError);
    EXPECT_EQ(log->shown,
              std::vector<std::string>(
                  2, "Failed to read game content from the server. Game client may be out of date."));
}

TEST_F(CodexJsonTest, RulesWithoutAKnownTagAreStoredAsNothing) {
    Codex::RuleBook().Load(R"({
        "shard_rank": {"__serializedType": "ShardRankContentData", "maxRank": 2,
                       "ranks": [{"cost": {"shardCost": 10, "goldCost": 100}}, {"cost": {"shardCost": 20, "goldCost": 200}}]},
        "train_rank": {"maxRank": 1},
        "ally_level": {"__serializedType": "PetLevelContentData"}})");
    const auto shards = Codex::RuleBook().ShardRank.GetContentData();
    ASSERT_NE(shards, nullptr);
    // Reaching rank 2 costs the sum of both ranks, 10 + 20 = 30, and not the price of the last
    // one.
    EXPECT_EQ(shards->GetCostForUnlock(2).shards, 30);
    EXPECT_EQ(Codex::RuleBook().TrainingRank.GetContentData(), nullptr);
    EXPECT_EQ(Codex::RuleBook().AllyLevel.GetContentData(), nullptr);
    EXPECT_EQ(Codex::RuleBook().Count(), 3);
}

}  // namespace
}  // namespace corvel
