/*
 * Takes solo runs of the instance wolfden through the client's real flows and requests, with
 * scripted screens in place of the real ones. Travelling is asked of the controller, and its
 * effect is read from the list of screens the script was asked to show. A battle is started and
 * reported by the test itself, which then reopens the instance by its reference where the journey
 * goes on. The count given to WaitForScene is a running total, so it rises by one with each
 * reopening. Each test disposes of the controller at its end.
 */
#include "WorldJourney.h"
#include "client/server/ServerResponseHandler.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

using SoloJourney = WorldJourney;

TEST_F(SoloJourney, StartsARunTravelsWinsEachBattleAndTheBossAndCompletesWithItsRewards) {
    EXPECT_EQ(Corvel2::Instance().highestUnlockedTerritory(), "hollowfen")
        << "the start bundle's unlocked ids";
    InstanceUtil::OpenSoloInstanceWithContent("wolfden");
    // Entering the game went home first.
    driver->WaitUntil([&] { return !world->shown.empty() && world->shown.back() != "town burdens_rest"; },
                      "the pre-instance window");
    ASSERT_EQ(world->shown.back(), "pre-instance wolfden");

    InstanceUtil::DoStartSoloInstanceRunFlow("wolfden", "line_of_three");
    WaitForScene(1);
    EXPECT_TRUE(LoadingScreen::Instance().Requestors().empty()) << "the answer let the loading screen go";
    // The boss is the goal, yet the party stops at the first fight on the way. The walk so far is
    // fight_1; after that win, the same request adds cache and boss.
    world->controller->TravelToNode("boss");
    driver->WaitUntil([&] { return world->shown.back() == "battle fight_1"; }, "the first fight");
    EXPECT_EQ(world->controller->GetCurrentNode()->NodeID(), "fight_1");

    WinBattleAt("fight_1");
    // The battle scene reopens the instance by its reference.
    InstanceUtil::OpenInstance(world->controller->InstanceRef());
    WaitForScene(2);
    world->controller->TravelToNode("boss");
    driver->WaitUntil([&] { return world->shown.back() == "battle boss"; }, "the boss");
    // The list covers both walks. A node walked twice would appear twice, so this also shows that
    // the second walk set out from fight_1.
    EXPECT_EQ(world->walked, (std::vector<std::string>{"fight_1", "cache", "boss"}));
    WinBattleAt("boss");
    // Read after the boss's win and before the instance is reopened, so the 150 expected below is
    // counted from here.
    const auto gold = Corvel2::Instance().inventory().GetCurrency("gold");
    InstanceUtil::OpenInstance(world->controller->InstanceRef());
    WaitForScene(3);
    // The callback is empty until the victory window has been asked for, so it doubles as the sign
    // that the window came.
    driver->WaitUntil([&] { return world->closeVictory != nullptr; }, "the victory window");
    // The number is the count of reward items handed to the window.
    EXPECT_EQ(world->shown.back(), "victory 2");
    // A window opened without a percentage would have left -1 here.
    EXPECT_FLOAT_EQ(world->completion, 3.0f / 4.0f);
    // The boss's loot pool may add gold too; the report's answer is the battle's to apply.
    EXPECT_GE(Corvel2::Instance().inventory().GetCurrency("gold"), gold + 150)
        << "the first completion's gold";
    world->closeVictory();
    driver->WaitUntil([&] { return world->shown.back() == "territory hollowfen"; }, "the territory");
    world->controller->Dispose();
}

TEST_F(SoloJourney, AConcededFightWaitsToBeFoughtAgainAndALostOneLeavesAFallenPartyThatGoesNowhere) {
    InstanceUtil::DoStartSoloInstanceRunFlow("wolfden", "line_of_three");
    WaitForScene(1);
    world->controller->TravelToNode("fight_1");
    driver->WaitUntil([&] { return world->shown.back() == "battle fight_1"; }, "the first fight");
    // Starts the fight, sends the given report command and reopens the instance, as the battle's
    // screen would. An ASSERT that fails in here leaves only the lambda.
    const auto report = [&](const char* command, bool killEveryone) {
        auto start = std::make_shared<VarnObject>();
        VarnObjectExtensions::PutSerializedObject(*start, "instref", world->controller->InstanceRef());
        start->PutUtfString("instn01", "fight_1");
        ASSERT_TRUE(Send("btl_st", start)->answer);
        auto log = std::make_shared<VarnArray>();
        if (killEveryone)
            for (const char* ally : {"brannoc", "sefa", "ilvaine"}) {
                auto hurt = std::make_shared<VarnObject>();
                hurt->PutUtfString("btl01", "Hurt");
                // For brannoc the text reads {"s":"w1e1","t":"brannoc","h":9999}. One such record
                // for each of the three allies is what makes the party count as dead below.
                hurt->PutUtfString("btl02", std::string(R"({"s":"w1e1","t":")") + ally + R"(","h":9999})");
                log->AddVarnObject(hurt);
            }
        auto parameters = std::make_shared<VarnObject>();
        parameters->PutVarnArray("bts02", log);
        ASSERT_TRUE(Send(command, parameters)->answer);
        InstanceUtil::OpenInstance(world->controller->InstanceRef());
    };

    // A conceded battle with an empty log must leave the node open, so that the party can fight
    // there again.
    report("btl_qt", false);
    WaitForScene(2);
    EXPECT_FALSE(world->controller->GetInstance()->Run()->HasCompletedNode("fight_1"));
    world->controller->TravelToNode("fight_1");
    // Reopening put an instance entry last in the list, so this can match only if the travel added
    // a new battle entry. No wait is needed because the scripted party arrives during the call.
    EXPECT_EQ(world->shown.back(), "battle fight_1") << "tapping the fight starts it again";

    report("btl_lose", true);
    WaitForScene(3);
    EXPECT_TRUE(world->controller->IsTeamDead());
    // The length is compared rather than the last entry, so that any screen asked for would show.
    const auto before = world->shown.size();
    world->controller->TravelToNode("fight_1");
    EXPECT_EQ(world->shown.size(), before) << "a fallen party goes nowhere";
    world->controller->Dispose();
}

TEST_F(SoloJourney, ABattleLeftUnfinishedIsReportedAtTheNextLogIn) {
    InstanceUtil::DoStartSoloInstanceRunFlow("wolfden", "line_of_three");
    WaitForScene(1);
    world->controller->TravelToNode("fight_1");
    driver->WaitUntil([&] { return world->shown.back() == "battle fight_1"; }, "the first fight");
    auto start = std::make_shared<StartBattleRequest>(world->controller->InstanceRef(), "fight_1");
    bool started = false;
    start->OnStartBattle.Add([&](const auto&) { started = true; });
    Server::Instance()->SendRequest(start);
    driver->WaitUntil([&] { return started; }, "the battle's start");

    // The player leaves without a report; the start bundle of the next log-in names the battle.
    std::optional<std::string> found;
    // Added before the log-in is forced, since the event may be raised while that log-in is
    // handled.
    Server::Response()->OnFoundIncompleteBattle.Add(
        [&](const InstanceRef& instanceRef, const std::string& contentID) {
            found = contentID + " " + instanceRef.ToString();
        });
    Server::Instance()->ForceLogin();
    driver->WaitUntil([&] { return found.has_value(); }, "the unfinished battle", GameDriver::LONG_WAIT);
    // Both the content id and the reference must match, so another run of the same instance would
    // not pass.
    EXPECT_EQ(*found, "wolfden " + world->controller->InstanceRef().ToString());
    world->controller->Dispose();
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

TEST_F(SoloJourney, AFightPlayedInTheClientsBattleEngineLeavesTheAlliesWithTheHealthItsLogTellsTheServer) {
    InstanceUtil::DoStartSoloInstanceRunFlow("wolfden", "line_of_three");
    WaitForScene(1);
    world->controller->TravelToNode("fight_1");
    driver->WaitUntil([&] { return world->shown.back() == "battle fight_1"; }, "the first fight");
    BattleResultType result = BattleResultType::None;
    // Seed 5 gives 5 to the battle's generator and 35 to the chooser's.
    const auto healths = PlayBattleAt("fight_1", 5, result);
    // An empty map means that the battle did not start or never reported, so the size is checked
    // before the healths are looked up.
    ASSERT_EQ(healths.size(), 3u);
    InstanceUtil::OpenInstance(world->controller->InstanceRef());
    WaitForScene(2);
    EXPECT_NE(result, BattleResultType::None);
    int hurt = 0;
    for (const auto& ally : world->controller->GetInstance()->Run()->Allies()) {
        // The engine's health can lie below zero while the run's stops there: -12 in the engine is
        // expected as 0.
        EXPECT_EQ(ally->CurrentHealth(), std::max(0, healths.at(ally->FighterID()))) << ally->AllyID();
        hurt += ally->CurrentHealth() < ally->MaxHealth();
    }
    EXPECT_GT(hurt, 0) << "the enemies struck back";
    // The random player may win or lose. The test accepts either, as long as the node is completed
    // exactly when the battle was won.
    EXPECT_EQ(world->controller->GetInstance()->Run()->HasCompletedNode("fight_1"),
              result == BattleResultType::Win);
    world->controller->Dispose();
}

}  // namespace
}  // namespace corvel::testing
