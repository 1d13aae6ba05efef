/*
 * Checks how the codex takes in content elements and how its books answer lookups. Load expects
 * every entry, while Update accepts any subset; both pull elements through a reader by index and
 * store a hash per entry, which ContentHashes hands back. A failed walk throws and also tells the
 * presenter, if one is set. The book tests fill single books directly and skip the walk.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "data/codex/Codex.h"
#include "data/codex/ItemBook.h"

namespace corvel {
namespace {

// Gives the walk tests ready-made elements with empty JSON objects, so that names, order and
// hashes can be tested without real records.
class CodexTest : public testing::DataTest {
protected:
    /// Elements for the names given, each carrying its name as text and "h-" + name as hash.
    static std::vector<CodexElement> Elements(const std::vector<std::string_view>& names) {
        std::vector<CodexElement> elements;
        for (auto name : names) elements.push_back({std::string(name), "{}", "h-" + std::string(name)});
        return elements;
    }
    // The elements are captured by reference and must stay alive while the codex reads. An index
    // past the end throws through at instead of reading stray memory.
    static Codex::ElementReader Reader(const std::vector<CodexElement>& elements, int* reads = nullptr) {
        return [&elements, reads](std::size_t index) {
            if (reads) ++*reads;
            return elements.at(index);
        };
    }
    static std::vector<std::string_view> AllNames() {
        return {BookConstants::All.begin(), BookConstants::All.end()};
    }

    // Keeps the messages in a list, so a test can check both the text and how often the player
    // would have been told.
    struct FailureLog : ContentErrorPresenter {
        std::vector<std::string> shown;
        void ShowSupportPromptError(const std::string& message) override { shown.push_back(message); }
    };
};

TEST_F(CodexTest, HoldsThirtyOneEntriesInCodexOrderWithNoHashBeforeTheFirstLoad) {
    const auto entries = Codex::GetCodexEntries();
    ASSERT_EQ(entries.size(), 31u);
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]->ClientID(), BookConstants::All[i]);
    const auto hashes = Codex::ContentHashes();
    ASSERT_EQ(hashes.size(), 31u);
    EXPECT_EQ(hashes.begin()->first, "Abilities");
    // An empty hash means nothing was loaded for that entry yet. The names are present all the
    // same, so a check can list every entry from the start.
    for (const auto& [name, hash] : hashes) EXPECT_FALSE(hash) << name;
}

TEST_F(CodexTest, LoadsAllEntriesInAnyOrder) {
    auto names = AllNames();
    // The elements arrive in the reverse of codex order, and each must still reach its own entry,
    // so matching goes by name and not by position.
    std::reverse(names.begin(), names.end());
    const auto elements = Elements(names);
    Codex::Load(elements.size(), Reader(elements));
    for (const auto& [name, hash] : Codex::ContentHashes()) EXPECT_EQ(hash, "h-" + name);
}

TEST_F(CodexTest, AMissingEntryFailsTheLoadAfterTheOthersLoaded) {
    auto names = AllNames();
    // Only Towns is left out. That can be known only once all elements have been walked, which is
    // why Allies is already loaded when the exception arrives. There is no rollback.
    std::erase(names, BookConstants::TownBook);
    const auto elements = Elements(names);
    auto log = std::make_shared<FailureLog>();
    Codex::SetErrorPresenter(log);
    try {
        Codex::Load(elements.size(), Reader(elements));
        FAIL() << "Towns is missing";
    } catch (const CodexLoadError& error) {
        EXPECT_STREQ(
            error.what(),
            "Missing game content on load from server. Game client may be out of date. Missing IDs = Towns");
    }
    EXPECT_EQ(Codex::FindEntry("Allies")->DataHash(), "h-Allies");
    EXPECT_FALSE(Codex::FindEntry("Towns")->DataHash());
    ASSERT_EQ(log->shown.size(), 1u);
    EXPECT_EQ(log->shown[0].substr(0, 28), "Missing game content on load");
}

TEST(CodexWalk, DuplicateAndUnknownEntriesStopTheWalkThere) {
    // The reads column shows where the walk ends. In the first row the second "Allies" is the
    // third element, so three reads happen and Towns is never fetched. In the second row Pets is
    // the second element, so there are two. Seals comes before the failure in both rows and stays
    // loaded.
    const struct {
        std::vector<std::string_view> names;
        std::string message;
        int reads;
    } cases[] = {
        {{"Allies", "Seals", "Allies", "Towns"},
         "Duplicate game content returned from server. Entry ID = Allies",
         3},
        {{"Seals", "Pets", "Towns"},
         "Unknown game content returned from server. Game client may be out of date. Entry ID = Pets",
         2},
    };
    for (const auto& [names, message, reads] : cases) {
        engine::Application app(engine::Application::Options{{}, 1, true});
        std::vector<CodexElement> elements;
        for (auto name : names) elements.push_back({std::string(name), "{}", "h-" + std::string(name)});
        int read = 0;
        try {
            Codex::Update(elements.size(), [&](std::size_t index) {
                ++read;
                return elements.at(index);
            });
            ADD_FAILURE() << message;
        } catch (const CodexLoadError& error) {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_EQ(read, reads) << message;
        EXPECT_EQ(Codex::FindEntry("Seals")->DataHash(), "h-Seals");
        EXPECT_FALSE(Codex::FindEntry("Towns")->DataHash());
    }
}

TEST_F(CodexTest, AnUpdateLoadsOnlyItsEntriesAndAnEmptyOneChangesNothing) {
    const auto all = Elements(AllNames());
    Codex::Load(all.size(), Reader(all));
    const std::vector<CodexElement> changed{{"Quests", "{}", "h2"}, {"Allies", "{}", std::nullopt}};
    // A count of 0 must win over the reader, which could still deliver two elements.
    Codex::Update(0, Reader(changed));
    EXPECT_EQ(Codex::FindEntry("Quests")->DataHash(), "h-Quests");
    Codex::Update(changed.size(), Reader(changed));
    EXPECT_EQ(Codex::FindEntry("Quests")->DataHash(), "h2");
    // An element without a hash loads and leaves no hash, so the next check sends null for it.
    EXPECT_FALSE(Codex::ContentHashes().at("Allies"));
    EXPECT_EQ(Codex::ContentHashes().at("Seals"), "h-Seals");
}

TEST_F(CodexTest, AFailedLoadShowsNothingBeforeThereIsAPresenterButStillFails) {
    const std::vector<CodexElement> elements{{"Pets", "", "x"}};
    // No presenter has been set at this point, so the codex must cope without one. The caller
    // learns of the failure from the exception alone.
    EXPECT_THROW(Codex::Update(elements.size(), Reader(elements)), CodexLoadError);
}

TEST_F(CodexTest, ABookListsRecordsInServerOrderAndLooksUpExactIds) {
    auto& book = Codex::AllyBook();
    EXPECT_EQ(book.Count(), 0);
    EXPECT_EQ(book.Lookup("b"), nullptr);
    Fill(book, Record<AllyContentData>("b"), Record<AllyContentData>("a"));
    EXPECT_EQ(book.Keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(book.Contents()[0]->itemID, "b");
    EXPECT_EQ(book.GetBookReadOnly()[1]->itemID, "a");
    // Ids are compared exactly, so "A" does not find "a". An unknown id gives null and does not
    // throw.
    EXPECT_EQ(book.Lookup("A"), nullptr);
}

TEST_F(CodexTest, ARecordLookedUpBeforeAReloadStaysUsable) {
    auto& book = Codex::CurrencyBook();
    Fill(book, Record<CurrencyContentData>("gold", "Gold"));
    const auto held = book.Lookup("gold");
    // Filling the book again replaces its contents instead of merging, so gold is gone from the
    // lookup. The handle taken before keeps its record alive, and code holding one need not fear a
    // reload.
    Fill(book, Record<CurrencyContentData>("gems", "Gems"));
    EXPECT_EQ(book.Lookup("gold"), nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->displayName, "Gold");
}

TEST_F(CodexTest, TypedRulesAnswerOnlyForTheirKind) {
    RuleBook::Content rules;
    // A record of the wrong kind is stored under the shard rank id on purpose. The typed rule has
    // to check the kind and answer null, just as it does for an id that isn't there or before the
    // first load.
    rules.insert_or_assign("shard_rank", std::make_shared<TrainingRankContentData>());
    rules.insert_or_assign("ally_level", std::make_shared<AllyLevelContentData>());
    const auto& book = Codex::RuleBook();
    EXPECT_EQ(book.ShardRank.GetContentData(), nullptr);  // before the first load
    // The reference was taken before this call and still sees the new rules, so typed rules look
    // up their record when asked and keep no early result.
    Codex::RuleBook().SetContent(std::move(rules));
    EXPECT_EQ(book.ShardRank.GetContentData(), nullptr);
    EXPECT_NE(book.AllyLevel.GetContentData(), nullptr);
    EXPECT_EQ(book.IAPInfo.GetContentData(), nullptr);
    EXPECT_EQ(book.TrainingRank.id, "train_rank");
}

TEST_F(CodexTest, PlayerConsumablesFilterByExactResourceType) {
    auto lower = Record<PlayerConsumableContentData>("potion");
    // The two types differ only in the case of the first letter, so a comparison that ignores case
    // would return both items.
    lower->resourceType = "stamina";
    auto upper = Record<PlayerConsumableContentData>("elixir");
    upper->resourceType = "Stamina";
    Fill(Codex::PlayerConsumableBook(), lower, upper);
    const auto found = Codex::PlayerConsumableBook().GetContentForResourceType("Stamina");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->itemID, "elixir");
}

TEST_F(CodexTest, ItemBookPicksTheBookOfTheTypeAndRefusesTypesWithoutOne) {
    Fill(Codex::SealBook(), Record<SealContentData>("lesser"));
    EXPECT_NE(ItemBook::Lookup(ItemType::Seal, "lesser"), nullptr);
    EXPECT_EQ(ItemBook::Lookup(ItemType::Ally, "lesser"), nullptr);
    // Types without a book throw, which leaves null to mean that the book exists but lacks the id.
    // The message gives the name of a known type and the number of an undefined one, as with 42.
    const struct {
        ItemType type;
        const char* message;
    } refused[] = {{ItemType::All, "Unknown item type: All"},
                   {ItemType::None, "Unknown item type: None"},
                   {static_cast<ItemType>(42), "Unknown item type: 42"}};
    for (const auto& [type, message] : refused) {
        try {
            ItemBook::Lookup(type, "x");
            ADD_FAILURE() << message;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

}  // namespace
}  // namespace corvel
