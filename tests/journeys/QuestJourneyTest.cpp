#include <gtest/gtest.h>

#include <fmt/format.h>

#include "battle/core/Battle.h"
#include "client/ClientTypes.h"
#include "client/platform/LoginConfig.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerConnectionFlow.h"
#include "data/DataTypes.h"
#include "data/inventory/Inventory.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/ResourceStore.h"
#include "foundation/async/AsyncUtil.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"
#include "quests/QuestTypes.h"
#include "quests/QuestViews.h"
#include "quests/dialogue/ConversationState.h"
#include "support/GameDriver.h"

namespace corvel::testing {
namespace {

/// Loots a quest as soon as its reward window would open, as the window's accept button does.
class AcceptingQuestViews final : public QuestViews {
public:
    void ShowQuestLoot(const std::shared_ptr<Quest>& quest) override {
        windows.push_back(quest->QuestID);
        // No window exists here to be clicked, so this call is what moves the quest on to Looted;
        // without it the test's last wait would run out.
        QuestController::Current()->LootQuest(quest->QuestID);
    }
    void ShowTerritoryUnlocked(const std::string&) override {}
    void ShowDailyLogin(const std::vector<std::shared_ptr<DailyLoginRewards>>&,
                        const std::vector<ItemQtyRef>&, const std::vector<ItemQtyRef>&) override {}

    std::vector<std::string> windows;
};

// A quest that the storage does not hold reads as Locked, so a wait can poll for a phase before
// the quest has turned up.
QuestProgressionPhase PhaseOf(std::string_view questID) {
    const auto quest = QuestController::Current()->questStorage().ByID(std::string(questID));
    return quest ? quest->Phase : QuestProgressionPhase::Locked;
}

TEST(QuestJourney, WinningABattleCompletesItsQuestWhichTurnedInEndsAndWhoseRewardIsThenHeld) {
    // The test keeps its own shared pointer to the views, because it reads the recorded windows at
    // the end.
    auto views = std::make_shared<AcceptingQuestViews>();
    GameDriver::Options options;
    options.boot = [views](engine::Application& app, GameDriver& driver) {
        RegisterDataTypes(app);
        RegisterClientTypes(app);
        RegisterQuestTypes(app);
        engine::PlatformServices::Install(app, driver.Scratch() / "data");
        QuestViews::Install(app, views);
        app.Resources().AddText(
            "Config/app-info",
            fmt::format(
                R"({{"gameName":"Corvel","contentURL":"{0}/content/","phpURL":"{0}/","companyURL":"{0}/",
                "serverURL":"{0}/server-config","chatConfig":{{"hostname":"http://127.0.0.1","port":1}},
                "forumURL":"{0}/support","discordURL":"{0}/support"}})",
                driver.StandInUrl()));
    };
    GameDriver driver(options);
    Corvel2::Instance().loginConfig = LoginConfig{"device-quest-journey", ""};
    const auto run = AsyncUtil::RunAsynchronously(ServerConnectionFlow::Instance()->Run());
    ASSERT_TRUE(driver.WaitUntil([&run] { return run.IsDone(); }, "the log-in", GameDriver::LONG_WAIT));
    // Being done only means that the flow has finished, so its success is checked separately.
    ASSERT_TRUE(run.IsSucceeded());

    // The start-up action unlocks the quest; its start needs nothing, so it is started at once.
    ASSERT_TRUE(driver.WaitUntil([] { return PhaseOf("first_blood") == QuestProgressionPhase::Started; },
                                 "the quest to start"));
    // The balance is read before the turn-in and the reward is checked against it: a purse of 50
    // must end at 150.
    const auto gold = Corvel2::Instance().inventory().GetCurrency("gold");

    auto content = std::make_shared<BattleContentData>();
    content->battleID = "wolfden_1";
    auto state = std::make_shared<BattleStateData>();
    state->allies.emplace();
    state->playerAbilities.emplace();
    BattleServices services;
    // The services take a plain pointer to the application's generator, so the driver must outlive
    // the battle's use of it.
    services.random = &driver.App().Rng();
    const auto battle = std::make_shared<Battle>(content, state, nullptr, false, services);
    // The quest events must be given the battle before its win is raised. No turn is fought:
    // raising the event stands for the whole victory.
    Corvel2::Instance().questEvents->BattleCreated(battle);
    battle->OnBattleWon.Raise({}, {});

    // Won, the quest waits to be turned in at its NPC; turned in, it ends and its reward window loots it.
    ASSERT_TRUE(driver.WaitUntil([] { return PhaseOf("first_blood") == QuestProgressionPhase::Completed; },
                                 "the quest to be completed"));
    // The cast gives null if the state held is of another type, which the next check catches
    // before it is used.
    const auto conversation =
        std::dynamic_pointer_cast<ConversationState>(Corvel2::Instance().conversationState);
    ASSERT_NE(conversation, nullptr);
    ASSERT_TRUE(conversation->FinishQuestWithNPC("warden_holt", "first_blood"));
    ASSERT_TRUE(driver.WaitUntil([] { return PhaseOf("first_blood") == QuestProgressionPhase::Looted; },
                                 "the quest to be looted"));
    // Comparing the whole list also proves that the reward was shown just once, as a second
    // showing would add another entry.
    EXPECT_EQ(views->windows, std::vector<std::string>{"first_blood"});
    EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("gold"), gold + 100);
}

}  // namespace
}  // namespace corvel::testing
