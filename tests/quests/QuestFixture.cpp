/*
 * Sets up the client that the quest and tutorial tests drive: quest types registered, recording
 * views installed in place of real windows, one currency in the book, logged in to the fake
 * server. A test then fills the quest book, hands in states or replies as the server would, and
 * reads back what was shown or posted. The request log is shared by the helpers here, and the
 * replies go to its newest entry.
 */
#include "QuestFixture.h"

#include <fmt/format.h>

#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerResponseHandler.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentRecords.h"
#include "data/time/ServerTime.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonUtilFacade.h"
#include "quests/Quest.h"
#include "quests/QuestTypes.h"

namespace corvel::testing {

void RecordedQuestViews::ShowQuestLoot(const std::shared_ptr<Quest>& quest) {
    lootWindows.push_back(quest->QuestID);
}

void RecordedQuestViews::ShowDailyLogin(const std::vector<std::shared_ptr<DailyLoginRewards>>& calendar,
                                        const std::vector<ItemQtyRef>& daily,
                                        const std::vector<ItemQtyRef>& events) {
    dailyWindows.push_back(
        fmt::format("{} days, {} daily, {} event", calendar.size(), daily.size(), events.size()));
}

QuestTest::QuestTest() {
    RegisterQuestTypes(app);
    QuestViews::Install(app, questViews);
    TutorialViews::Install(app, tutorialViews);
    auto gold = std::make_shared<CurrencyContentData>();
    gold->itemID = "gold";
    gold->displayName = "Gold";
    CurrencyBook::Content currencies;
    currencies.insert_or_assign("gold", gold);
    Codex::CurrencyBook().SetContent(std::move(currencies));
    Corvel2::Instance();
    LogIn();
    // Cleared after the log-in, so that counts and positions in the log begin with the first
    // request a test causes.
    transport->posts.clear();
}

void QuestTest::LoadQuests(std::string_view json) {
    const auto records = JsonUtilFacade::ReadFromJson<std::vector<std::shared_ptr<QuestContentData>>>(json);
    QuestBook::Content content;
    // A repeated questContentID keeps its last record, and an empty array leaves an empty book.
    for (const auto& record : records) content.insert_or_assign(record->questContentID, record);
    Codex::QuestBook().SetContent(std::move(content));
}

void QuestTest::StartBundleQuests(std::string_view statesJson) {
    Server::Response()->OnServerResponse("get_quests", JsonPayload("queststates", std::string(statesJson)));
}

void QuestTest::Answer(std::string_view command, std::shared_ptr<VarnObject> payload) {
    // The log must be known to hold a post before the next checks look at its last one. A failed
    // ASSERT leaves only this function; the calling test goes on.
    ASSERT_FALSE(transport->posts.empty());
    ASSERT_EQ(transport->LastCommand(), command);
    ASSERT_FALSE(transport->posts.back()->done) << "answered already";
    transport->posts.back()->Answer(Envelope(command, std::move(payload)));
    Frame();
}

std::vector<std::string> QuestTest::Commands() const {
    std::vector<std::string> commands;
    for (const auto& post : transport->posts) {
        const auto body = VarnObject::FromByteArray(std::span<const std::uint8_t>(post->body));
        // A body without a command adds an empty string, so the list stays as long as the log.
        commands.push_back(body.GetUtfString("c").value_or(""));
    }
    return commands;
}

VarnObject QuestTest::LastPayload() const {
    const auto body = VarnObject::FromByteArray(std::span<const std::uint8_t>(transport->posts.back()->body));
    // Needs at least one post, whose body carries a "p" object.
    return *body.GetVarnObject("p");
}

void QuestTest::Run(double seconds) {
    // A part of a step takes a whole frame: 0.25 seconds run three frames, at 0, 0.1 and 0.2
    // passed.
    for (double passed = 0; passed < seconds; passed += 0.1) Frame(0.1);
}

std::shared_ptr<VarnObject> JsonPayload(std::string_view key, std::string json) {
    auto payload = std::make_shared<VarnObject>();
    VarnObjectExtensions::PutJsonText(*payload, key, std::move(json));
    return payload;
}

std::string State(std::string_view questID, int phase, std::string_view extra) {
    // Doubled braces print as single ones. The extra text goes in raw, so it must be JSON members
    // without a leading comma: State("bare", 2) ends after "charID", while any extra text gets its
    // comma here.
    return fmt::format(R"({{"questID":"{}","phase":{},"charID":"c1"{}{}}})", questID, phase,
                       extra.empty() ? "" : ",", extra);
}

}  // namespace corvel::testing
