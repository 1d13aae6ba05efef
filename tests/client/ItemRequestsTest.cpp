/*
 * Sends item, experience, loadout and training requests through the client's real queue over a
 * fake transport, and checks what the answers do to the character, the inventory and the event
 * handlers. The fixture logs in first; a test then posts a request, answers the newest post with a
 * hand-made payload and runs a frame, in which the answer is handled. The character, inventory,
 * codex and server are reached through shared instances, so tests set the values they depend on
 * before they send. Some requests are never sent by the test: putting experience into the
 * inventory makes the client post them. The last test sends nothing and reads the parameters of
 * freshly built requests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include <fmt/format.h>

#include "ClientFixture.h"
#include "client/requests/ItemRequests.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerRequestHandler.h"
#include "data/battle/Stats.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/items/ItemContentRecords.h"
#include "foundation/binary/VarnDataWrapper.h"
#include "foundation/binary/VarnObjectExtensions.h"

namespace corvel::testing {
namespace {

// Stands in for the guild progress and keeps the calls in the order they came, so a test can tell
// no update from an update with zero.
struct GuildLog final : GuildProgressModel {
    void UpdateLevelAndExperience(std::int32_t level, std::int64_t totalXp) override {
        updates.emplace_back(level, totalXp);
    }
    std::vector<std::pair<std::int32_t, std::int64_t>> updates;
};

class ItemRequests : public ClientTest {
protected:
    // The log-in leaves a post of its own in the transport, so tests compare post counts with an
    // earlier count or pick posts by command.
    ItemRequests() { LogIn(); }

    /// Sends the request and answers it with the payload.
    template <class T>
    std::shared_ptr<T> Exchange(std::shared_ptr<T> request, std::shared_ptr<VarnObject> answer) {
        Server::Instance()->SendRequest(request);
        // Takes the newest post to be this request, which holds while the queue is idle: a request
        // is then posted at once. With another one still in flight, the answer would go to that
        // one instead.
        sent = transport->posts.back();
        sent->Answer(Envelope(transport->LastCommand(), std::move(answer)));
        // The answer is handled in this frame, so the request's handlers have run when the
        // function returns.
        Frame();
        return request;
    }

    bool Logged(std::string_view text) const {
        return std::any_of(logged.begin(), logged.end(),
                           [text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::shared_ptr<FakeWebRequest> sent;
};

// A guild value that is not given leaves its key out of the answer altogether, so the reader meets
// an absent key and not a zero.
std::shared_ptr<VarnObject> Experience(int level, std::optional<std::int32_t> guildLevel,
                                       std::optional<std::int64_t> guildExp) {
    auto answer = std::make_shared<VarnObject>();
    VarnObjectExtensions::PutJsonText(*answer, "char",
                                      R"({"name":"Ada","level":)" + std::to_string(level) + "}");
    if (guildLevel) answer->PutInt("guildlvl", *guildLevel);
    if (guildExp) answer->PutLong("guildexp", *guildExp);
    return answer;
}

TEST_F(ItemRequests, SpendingExperienceReportsLevelsGainedAfterTheSpendAndFeedsTheGuildOnlyWithALevel) {
    auto guild = std::make_shared<GuildLog>();
    Corvel2::Instance().guildProgress = guild;
    auto& character = Corvel2::Instance().character();

    struct Case {
        int level;
        std::optional<std::int32_t> guildLevel;
        std::optional<std::int64_t> guildExp;
        std::vector<std::string> events;
        std::vector<std::pair<std::int32_t, std::int64_t>> guildUpdates;
    };
    // The first row goes from level 4 to 6, so 6 - 4 = 2 levels are reported. In the second the
    // level stays at 4 and guild experience without a guild level feeds nothing. In the third a
    // guild level without experience is passed on with 0.
    const std::vector<Case> cases = {
        {6, 3, 900, {"spent", "level up 2"}, {{3, 900}}},
        {4, std::nullopt, 900, {"spent"}, {}},
        {4, 5, std::nullopt, {"spent"}, {{5, 0}}},
    };
    for (const auto& c : cases) {
        // The character outlives the row: without this, the second row would start at the 6 left
        // by the first, and its answer of 4 would be a drop instead of no change.
        character.SetLevel(4);
        guild->updates.clear();
        std::vector<std::string> events;
        auto request = std::make_shared<ApplyGainedExperiencePointsRequest>();
        request->OnUseExperiencePoints.Add([&] { events.push_back("spent"); });
        request->OnCharacterLevelUp.Add(
            [&](std::int32_t gained) { events.push_back("level up " + std::to_string(gained)); });
        Exchange(request, Experience(c.level, c.guildLevel, c.guildExp));
        EXPECT_EQ(character.Level(), c.level);
        EXPECT_EQ(character.GetName(), "Ada");
        // Both handlers write to one list, so this also fixes the order: the spending is reported
        // before the level up.
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(guild->updates, c.guildUpdates);
    }
}

TEST_F(ItemRequests, ExperienceFoundInTheInventoryIsSpentAndTheLevelsGainedOpenTheLevelUpWindow) {
    auto exp = std::make_shared<CurrencyContentData>();
    exp->itemID = "exp";
    // The book is filled before the item list is built, because the list refers to the currency by
    // its id.
    Codex::CurrencyBook().SetContent({{"exp", exp}});
    Corvel2::Instance().character().SetLevel(4);
    auto state = std::make_shared<ItemStateData>();
    state->itemRef = ItemContentRef(ItemType::Currency, "exp");
    state->quantity = 30;
    // Counted beforehand, since the log-in has already posted.
    const auto posted = transport->posts.size();
    // Setting the list is the trigger here: the client itself posts the request for the 30 held,
    // and the test has no request object to pass to Exchange.
    Corvel2::Instance().inventory().SetAllItems(Inventory::CreateItemList({state}));
    Frame();
    ASSERT_EQ(transport->posts.size(), posted + 1);
    EXPECT_EQ(transport->LastCommand(), "char_use_exp");
    transport->posts.back()->Answer(Envelope("char_use_exp", Experience(6, std::nullopt, std::nullopt)));
    Frame();
    // From level 4 to 6, so the window opens once and is given 2, the levels gained, not the new
    // level.
    EXPECT_EQ(views->levelUps, std::vector<std::int32_t>{2});
}

/// How the server answers a request to spend the experience held.
struct ExperienceAnswer {
    const char* what;
    /// The experience that the answer leaves held, or none for an answer that does not say.
    std::optional<std::int64_t> left;
    /// The hero's level in the answer; none for an answer without a hero.
    std::optional<std::string> level;
    bool error = false;
    /// Whether the answer is taken as spending the experience; otherwise it stops the spending.
    bool spends = true;
};
// GoogleTest finds this through the namespace of the type and prints the row's name in a failure;
// without it, the bytes of the struct would be shown.
void PrintTo(const ExperienceAnswer& answer, std::ostream* out) {
    *out << answer.what;
}

class ExperienceSpending : public ItemRequests, public ::testing::WithParamInterface<ExperienceAnswer> {
protected:
    ExperienceSpending() {
        auto exp = std::make_shared<CurrencyContentData>();
        exp->itemID = "exp";
        auto gold = std::make_shared<CurrencyContentData>();
        gold->itemID = "gold";
        Codex::CurrencyBook().SetContent({{"exp", exp}, {"gold", gold}});
        // The starting point for the rows: an answer of 6 is a gain of two, and a row that stops
        // the spending must leave the 4 in place.
        Corvel2::Instance().character().SetLevel(4);
    }

    static std::shared_ptr<ItemStateData> Currency(std::string id, std::int64_t quantity) {
        auto state = std::make_shared<ItemStateData>();
        state->itemRef = ItemContentRef(ItemType::Currency, std::move(id));
        state->quantity = quantity;
        return state;
    }

    /// Gives the player the experience amid other items, as the full list of a log-in does.
    void Hold(std::int64_t experience) {
        // Three gold entries follow the experience so that handling the rest of the list has the
        // chance to ask again; the count of requests must not grow with them.
        Corvel2::Instance().inventory().SetAllItems(Inventory::CreateItemList(
            {Currency("exp", experience), Currency("gold", 1), Currency("gold", 2), Currency("gold", 3)}));
        Frame();
    }

    // Counts over the whole test, across log-ins, and goes by command because log-in and log-out
    // posts are in the same list.
    int Asked() const {
        return static_cast<int>(std::ranges::count_if(transport->posts, [](const auto& post) {
            return FakeTransport::CommandOf(*post) == "char_use_exp";
        }));
    }

    void Answer(const ExperienceAnswer& row) {
        auto answer = std::make_shared<VarnObject>();
        // Without an amount the whole "invsr" key is absent, which differs from an answer that
        // names the amount still held. The doubled braces are how fmt writes single ones.
        if (row.left)
            VarnObjectExtensions::PutJsonText(
                *answer, "invsr",
                fmt::format(R"({{"items":[{{"__serializedType":"ItemStateData",)"
                            R"("itemRef":{{"itemType":"Currency","itemID":"exp"}},)"
                            R"("quantity":{}}}]}})",
                            *row.left));
        if (row.level)
            VarnObjectExtensions::PutJsonText(*answer, "char",
                                              R"({"name":"Ada","level":)" + *row.level + "}");
        if (row.error) {
            answer->PutObj("err01", std::int16_t{3}, VarnDataType::Short);
            answer->PutUtfString("err02", "Not now.");
        }
        // Answers the newest post, so the request to spend must be the last thing sent when this
        // is called.
        transport->posts.back()->Answer(Envelope("char_use_exp", answer));
        // The first frame takes in the answer; the second gives a repeated request time to show up
        // in Asked.
        Frame();
        Frame();
    }
};

// Follows one amount through its life: asked for, answered, and, if the answer stops the spending,
// set again, raised by 20 and carried over to a new session. Asked must go 1, 1, 2, 3 along that
// path, with a single box shown before the log-out.
TEST_P(ExperienceSpending, IsAskedForOnceForEachAmountHeldAndAnAnswerThatKeepsItStopsItWithOneBox) {
    const auto& row = GetParam();
    Hold(30);
    ASSERT_EQ(Asked(), 1) << "one request for the amount, whatever the items after it";
    Answer(row);
    Frame();
    if (row.spends) {
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(views->boxes.empty()) << views->boxes.front();
        EXPECT_EQ(Asked(), 1);
        return;
    }
    EXPECT_EQ(views->boxes,
              std::vector<std::string>{"Error: The experience you gained could not be turned into levels."});
    EXPECT_EQ(Corvel2::Instance().character().Level(), 4) << "a level beyond the rules is not taken";
    // Read back instead of written as 30, since the rows differ in what their answers leave held.
    const auto held = Corvel2::Instance().inventory().GetCurrency("exp");
    EXPECT_EQ(Asked(), 1) << "asked again for the amount that the server kept";
    // Sets the full list again with the amount unchanged. That must not count as new experience,
    // neither at once nor during the sixty frames that follow.
    Hold(held);
    for (int frame = 0; frame < 60; ++frame) Frame();
    EXPECT_EQ(Asked(), 1) << "asked again for the amount that the server kept";
    // A new amount is asked for once more; the player was told already.
    Hold(held + 20);
    EXPECT_EQ(Asked(), 2);
    Answer(row);
    EXPECT_EQ(views->boxes.size(), 1u);
    EXPECT_EQ(Asked(), 2);
    // The next log-in asks once more for what the last session kept.
    const auto kept = Corvel2::Instance().inventory().GetCurrency("exp");
    // With nothing left there is nothing for the next session to ask about, so the rest applies to
    // rows that still hold an amount.
    if (kept == 0) return;
    Server::Instance()->Logout();
    // The log-out is a request like the others: the session ends when its answer has been handled,
    // not when Logout is called.
    transport->posts.back()->Answer(Envelope("", nullptr));
    Frame();
    ASSERT_FALSE(Server::Instance()->IsLoggedIn());
    LogIn("token-2");
    Hold(kept);
    // The same amount is asked for again here, so the memory of a stopped amount must not outlast
    // the session.
    EXPECT_EQ(Asked(), 3);
    Hold(kept);
    // The third request has not been answered yet, and setting the same list must not put another
    // one beside it.
    EXPECT_EQ(Asked(), 3);
}

// The last two values are error and spends; the first two rows keep the defaults. The second row
// counts as spent without a hero in the answer, because the amount left is 0. The last three also
// leave 0, but their level cannot be taken, so they stop the spending. Tests are named Row0 to
// Row7, because the row texts hold spaces and signs that a test name may not have.
INSTANTIATE_TEST_SUITE_P(
    Answers, ExperienceSpending,
    ::testing::Values(ExperienceAnswer{"spent for two levels", 0, "6"},
                      ExperienceAnswer{"spent without a level", 0, std::nullopt},
                      ExperienceAnswer{"kept", std::nullopt, "4", false, false},
                      ExperienceAnswer{"kept and said so", 30, "4", false, false},
                      ExperienceAnswer{"refused", std::nullopt, std::nullopt, true, false},
                      ExperienceAnswer{"a level of 2^31 - 1", 0, "2147483647", false, false},
                      ExperienceAnswer{"a level of -5", 0, "-5", false, false},
                      ExperienceAnswer{"a level of seven", 0, "\"seven\"", false, false}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

TEST_F(ItemRequests, AnActiveLoadoutAnswerStoresTheSlotsAndReportsIndexZeroWithoutOne) {
    auto& character = Corvel2::Instance().character();
    // One list for both handlers, so that their order shows: the request's own event comes before
    // the character's.
    std::vector<std::string> seen;
    character.OnActiveLoadoutChanged.Add(
        [&](std::int32_t index) { seen.push_back("character " + std::to_string(index)); });
    auto request = std::make_shared<UpdateActiveLoadoutRequest>(2);
    request->OnActiveLoadout.Add(
        [&](std::int32_t index) { seen.push_back("request " + std::to_string(index)); });
    auto answer = std::make_shared<VarnObject>();
    // The answer holds slots but no index. The request was built with 2, yet both events report 0:
    // the number sent is not used in place of one the answer lacks.
    VarnObjectExtensions::PutJsonText(*answer, "slots", R"({"Feet":"mudwalker_boots"})");
    Exchange(request, answer);

    EXPECT_EQ(transport->LastCommand(), "loadout_up_cur");
    EXPECT_EQ(seen, (std::vector<std::string>{"request 0", "character 0"}));
    const auto* feet = character.EquipmentSlots().GetEquipmentID(EquipmentSlotType::Feet);
    // Stops the test here if the slot is empty, since the next line reads through the pointer.
    ASSERT_NE(feet, nullptr);
    EXPECT_EQ(*feet, "mudwalker_boots");
}

TEST_F(ItemRequests, AnErrorAnswerChangesNothingAndReachesOnlyTheBaseError) {
    auto& character = Corvel2::Instance().character();
    character.SetLevel(4);
    auto request = std::make_shared<ApplyGainedExperiencePointsRequest>();
    int spent = 0, errors = 0, successes = 0;
    request->OnUseExperiencePoints.Add([&] { ++spent; });
    request->OnError.Add([&](std::int16_t, const ClientRequestWithResponseHandler::Reason&) { ++errors; });
    request->OnSuccess.Add([&] { ++successes; });
    // Apart from the error code this is a complete answer. If the error did not stop the reading,
    // the level would become 9 and the events would be raised.
    auto answer = Experience(9, 2, 10);
    answer->PutObj("err01", std::int16_t{3}, VarnDataType::Short);
    Exchange(request, answer);
    EXPECT_EQ(character.Level(), 4);
    // The counters never go down, so a sum of 0 means that both are 0.
    EXPECT_EQ(spent + successes, 0);
    EXPECT_EQ(errors, 1);
}

TEST_F(ItemRequests, AGrantWhoseSaveResultCannotBeAppliedIsLoggedAndNotReportedAsDone) {
    struct Counts {
        int added = 0, success = 0;
    };
    // Sends a grant of 5 gold and returns how often each event came. The handlers refer to the
    // local counts, so they must run before this returns; Exchange handles the answer within its
    // own frame.
    const auto grant = [this](std::shared_ptr<VarnObject> answer) {
        auto request = std::make_shared<AddItemsRequest>(
            std::vector<ItemQtyRef>{ItemQtyRef(ItemContentRef(ItemType::Currency, "gold"), 5)});
        Counts counts;
        request->OnAdded.Add([&counts] { ++counts.added; });
        request->OnSuccess.Add([&counts] { ++counts.success; });
        Exchange(request, std::move(answer));
        return counts;
    };

    auto unknownItem = std::make_shared<VarnObject>();
    VarnObjectExtensions::PutJsonText(
        *unknownItem, "invsr",
        R"({"items":[{"__serializedType":"ItemStateData","itemType":"Currency","itemID":"no_such_coin","quantity":5}]})");
    // A save result that cannot be applied raises neither event, although the answer carries no
    // error code. The log is where it shows.
    const auto failed = grant(unknownItem);
    EXPECT_EQ(failed.added + failed.success, 0);
    EXPECT_TRUE(Logged("itemsadd"));

    auto nullResult = std::make_shared<VarnObject>();
    // A JSON null under the key is still a success, but nothing was added, so OnAdded stays
    // silent. The empty list further down is a result that can be applied, and there both events
    // come.
    VarnObjectExtensions::PutJsonText(*nullResult, "invsr", "null");
    const auto none = grant(nullResult);
    EXPECT_EQ(none.added, 0) << "nothing was granted";
    EXPECT_EQ(none.success, 1);

    auto empty = std::make_shared<VarnObject>();
    VarnObjectExtensions::PutJsonText(*empty, "invsr", R"({"items":[]})");
    const auto applied = grant(empty);
    EXPECT_EQ(applied.added, 1);
    EXPECT_EQ(applied.success, 1);
}

TEST_F(ItemRequests, StatPointsGoAsTheNewValuesWithTheCostAsALong) {
    // The second row spends nothing: an empty set of values is still posted, as "{}" with a cost
    // of 0, and not dropped or sent without its keys.
    const struct {
        std::vector<std::pair<std::string, std::int64_t>> values;
        std::int64_t cost;
        std::string sent;
    } cases[] = {{{{"Health", 122}, {"Luck", 41}}, 7, R"({"Health":122,"Luck":41})"}, {{}, 0, "{}"}};
    // In this loop sent is the JSON text the row expects and hides the fixture's member of the
    // same name.
    for (const auto& [values, cost, sent] : cases) {
        const auto before = transport->posts.size();
        Server::Request()->SpendStatPoints(values, cost);
        ASSERT_EQ(transport->posts.size(), before + 1) << sent;
        ASSERT_EQ(transport->LastCommand(), "char_spn_stats");
        // The post body is the whole message; the request's own parameters lie one level down,
        // under "p".
        const auto payload =
            VarnObject::FromByteArray(std::span<const std::uint8_t>(transport->posts.back()->body))
                .GetVarnObject("p");
        ASSERT_NE(payload, nullptr);
        // Compared as text, so the order of the stats counts as well as their values.
        EXPECT_EQ(VarnObjectExtensions::GetJsonText(*payload, "char04"), sent);
        const auto* expected = payload->Find("cur05");
        ASSERT_NE(expected, nullptr) << sent;
        EXPECT_EQ(expected->HeldType(), VarnDataType::Long) << "a long even where an int would hold it";
        EXPECT_EQ(payload->GetLong("cur05"), cost);
        // One request is on its way at a time: answered, it lets the next go.
        transport->posts.back()->Answer(
            Envelope("char_spn_stats", Experience(3, std::nullopt, std::nullopt)));
        Frame();
    }
}

TEST_F(ItemRequests, ABoughtTrainingRankIsInTheInventoryWhenReportedAndARefusalReportsNone) {
    Codex::AllyBook().Load(
        R"({"brannoc": {"itemType": "Ally", "itemID": "brannoc", "fighterClass": "Knight"}})");
    Codex::SealBook().Load(R"({"knight": {"itemType": "Seal", "itemID": "knight", "sealType": "Class"}})");
    auto& inventory = Corvel2::Instance().inventory();
    auto ally = std::make_shared<AllyStateData>();
    ally->itemRef = ItemContentRef(ItemType::Ally, "brannoc");
    ally->quantity = 1;
    auto seals = std::make_shared<ItemStateData>();
    seals->itemRef = ItemContentRef(ItemType::Seal, "knight");
    seals->quantity = 3;
    inventory.SetAllItems(Inventory::CreateItemList({ally, seals}));
    // Looks the item up on each call and keeps no pointer, since an answer may put another object
    // in its place. The same goes for held.
    const auto rank = [&] { return inventory.GetItem<AllyItem>("brannoc")->TrainingRank(); };
    const auto held = [&] { return inventory.GetItem(ItemType::Seal, "knight")->Quantity(); };

    struct Seen {
        std::vector<std::int32_t> ranksUp;
        std::vector<std::int16_t> errors;
    };
    const auto buy = [&](std::shared_ptr<VarnObject> answer) {
        // The request takes the rank held before the purchase, which is 0 in both calls here.
        auto request = std::make_shared<PurchaseNextTrainingRank>("brannoc", rank());
        auto seen = std::make_shared<Seen>();
        // Reads the rank from the inventory at the moment of the event. A 1 in the list means the
        // inventory was updated first; a 0 would mean that the event came too early.
        request->OnTrainingRankUp.Add([&, seen] { seen->ranksUp.push_back(rank()); });
        request->OnError.Add([seen](std::int16_t code, const ClientRequestWithResponseHandler::Reason&) {
            seen->errors.push_back(code);
        });
        Exchange(request, std::move(answer));
        EXPECT_EQ(transport->LastCommand(), "pntr");
        return seen;
    };

    auto refusal = std::make_shared<VarnObject>();
    refusal->PutObj("err01", std::int16_t{18}, VarnDataType::Short);
    refusal->PutUtfString("err02", "Not enough lesser_sigil: 2 needed.");
    const auto refused = buy(refusal);
    EXPECT_TRUE(refused->ranksUp.empty());
    EXPECT_EQ(refused->errors, std::vector<std::int16_t>{18});
    // The state was set up without a rank, which reads as 0, and the refusal leaves it there.
    EXPECT_EQ(rank(), 0);

    auto bought = std::make_shared<VarnObject>();
    // Both effects of the purchase arrive in one save result: the seals go from 3 to 2 and the
    // rank from 0 to 1.
    VarnObjectExtensions::PutJsonText(
        *bought, "invsr",
        R"({"items":[{"__serializedType":"ItemStateData","itemRef":{"itemType":"Seal","itemID":"knight"},"quantity":2},)"
        R"({"__serializedType":"AllyStateData","itemRef":{"itemType":"Ally","itemID":"brannoc"},"quantity":1,)"
        R"("trainingRank":1,"allyID":"brannoc","level":1}]})");
    const auto seen = buy(bought);
    EXPECT_EQ(seen->ranksUp, std::vector<std::int32_t>{1}) << "raised once, with the new rank in place";
    EXPECT_TRUE(seen->errors.empty());
    EXPECT_EQ(held(), 2);
}

TEST_F(ItemRequests, PayloadsCarryTheIdsUnderTheirKeys) {
    // An absent id leaves the key out, so the payload differs from one with an empty text.
    EXPECT_FALSE(FormationUnlockRequest(std::nullopt).RequestParameters().ContainsKey("for01"));
    EXPECT_EQ(FormationUnlockRequest(std::string("wedge")).RequestParameters().GetUtfString("for01"),
              "wedge");
    const UseAllyExperienceRequest feed("brannoc", "tome_small");
    EXPECT_EQ(feed.RequestParameters().GetUtfString("ally"), "brannoc");
    EXPECT_EQ(feed.RequestParameters().GetUtfString("exp"), "tome_small");
    EXPECT_EQ(UsePlayerConsumableRequest("elixir").RequestParameters().GetUtfString("cnsm01"), "elixir");
    const LevelUpAllyRequest level("brannoc");
    EXPECT_EQ(level.RequestParameters().GetUtfString("ally01"), "brannoc");
    const PurchaseNextTrainingRank training("brannoc", 2);
    EXPECT_EQ(training.RequestParameters().GetUtfString("itm00"), "brannoc");
    // Checked before the next line reads the type through the pointer.
    ASSERT_NE(training.RequestParameters().Find("trainrnk"), nullptr);
    EXPECT_EQ(training.RequestParameters().Find("trainrnk")->HeldType(), VarnDataType::Int);
    EXPECT_EQ(training.RequestParameters().GetInt("trainrnk"), 2) << "the rank held, not the one bought";
    EXPECT_EQ(UpdateActiveLoadoutRequest(3).RequestParameters().GetInt("ldut00"), 3);
    LoadoutData bog;
    bog.index = 1;
    bog.equipmentSlots.insert_or_assign(EquipmentSlotType::Feet, std::string("mudwalker_boots"));
    const auto json =
        VarnObjectExtensions::GetJsonText(UpdateLoadoutRequest(bog).RequestParameters(), "ldut");
    ASSERT_TRUE(json.has_value());
    // Searches for the slots alone, so the rest of the loadout's JSON may change without touching
    // this test.
    EXPECT_NE(json->find(R"("equipmentSlots":{"Feet":"mudwalker_boots"})"), std::string::npos) << *json;
}

}  // namespace
}  // namespace corvel::testing
