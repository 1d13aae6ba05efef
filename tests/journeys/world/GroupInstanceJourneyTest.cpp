#include "WorldJourney.h"
#include "battle/requests/GroupBattleRequests.h"
#include "battle/requests/RaidAttackRequest.h"
#include "data/codex/Books.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/rules/RaidCalendar.h"
#include "foundation/util/TimeUtil.h"
#include "standin/GameClient.h"
#include "support/LoopbackHttp.h"
#include "world/flows/RaidUtil.h"
#include "world/requests/InstanceEntryRequests.h"
#include "world/requests/RaidRequests.h"

namespace corvel::testing {
namespace {

using standin::testing::GameAnswer;
using standin::testing::GameClient;

using GroupJourney = WorldJourney;

// Names one node of an instance for the teammate, who sends the same parameters to enter the node
// and to start its boss.
VarnObject At(const InstanceRef& instanceRef, const std::string& node) {
    VarnObject parameters;
    VarnObjectExtensions::PutSerializedObject(parameters, "instref", instanceRef);
    parameters.PutUtfString("instn01", node);
    return parameters;
}

TEST_F(GroupJourney, TwoPlayersGoThroughOneGroupInstanceAndKillItsBossTogether) {
    InstanceUtil::OpenGroupInstanceWithContent("barrow_of_kings");
    driver->WaitUntil([&] { return world->lobby.has_value(); }, "the lobby");
    const InstanceRef instanceRef = *world->lobby;

    auto mate = LoopbackPlayer(driver->StandInUrl());
    ASSERT_EQ(mate.Login("device-mate").status, 200);
    VarnObject join;
    VarnObjectExtensions::PutSerializedObject(join, "instref", instanceRef);
    // The teammate joins before the summoner's start below, so both belong to the instance when it
    // begins to run.
    ASSERT_FALSE(mate.Send("grpin_join", join).IsError());

    auto start = std::make_shared<StartGroupInstanceRequest>(instanceRef);
    bool started = false;
    // An answer without a state, or in another phase, leaves the flag false and the wait goes on.
    start->OnStartGroupInstance.Add(
        [&](const auto& state) { started = state && state->phase == GroupInstancePhase::Running; });
    Server::Instance()->SendRequest(start);
    driver->WaitUntil([&] { return started; }, "the summoner's start");

    InstanceUtil::OpenInstance(instanceRef);
    driver->WaitUntil([&] { return world->shown.back() == "pre-instance barrow_of_kings"; },
                      "the formation choice");
    InstanceUtil::DoStartGroupInstanceRunFlow(
        std::dynamic_pointer_cast<const BaseGroupInstanceContentData>(
            InstanceUtil::LookupContentForTypeAndContentID(InstanceType::Group, "barrow_of_kings")),
        instanceRef, "line_of_three");
    driver->WaitUntil([&] { return world->group != nullptr; }, "the group instance scene");
    auto run = join;
    run.PutUtfString("for01", "line_of_three");
    ASSERT_FALSE(mate.Send("grpin_run", run).IsError());

    // Each group fight is fought by both against one boss health on the server.
    const auto fightTogether = [&](const std::string& node) {
        // The latest entry shown must name this node, so TravelToNode has to be called before the
        // lambda.
        driver->WaitUntil([&] { return world->shown.back() == "group battle " + node; }, "the group battle");
        auto mine = std::make_shared<StartGroupInstanceBossBattleRequest>(instanceRef, node);
        std::optional<BossValues> bosses;
        mine->OnStartBossBattle.Add(
            [&](const auto&, const std::optional<BossValues>& healths) { bosses = healths; });
        Server::Instance()->SendRequest(mine);
        ASSERT_TRUE(driver->WaitUntil([&] { return bosses.has_value(); }, "the boss battle's start"));
        ASSERT_FALSE(mate.Send("soloin_node", At(instanceRef, node)).IsError());
        ASSERT_FALSE(mate.Send("grpin_strt_boss", At(instanceRef, node)).IsError());
        BossValues myDamage;
        std::string rest = "{";
        for (const auto& [id, total] : *bosses) {
            // Whole-number division: from a boss of 100 this player takes 33, while the string
            // built beside it has the teammate report the full 100.
            myDamage[id] = total / 3;
            // The length is 1 only while the string is the bare brace, so a comma precedes each
            // entry but the first; the closing brace is added on sending.
            rest += (rest.size() > 1 ? "," : "") + ("\"" + id + "\":" + std::to_string(total));
        }
        auto damage = std::make_shared<DoDamageAtGroupBattleRequest>(myDamage);
        std::optional<BossValues> left;
        damage->OnDoDamage.Add([&](const std::optional<BossValues>& healths) { left = healths; });
        Server::Instance()->SendRequest(damage);
        ASSERT_TRUE(driver->WaitUntil([&] { return left.has_value(); }, "the damage report's answer"));
        // Subtracts the same rounded third that was reported: 100 - 33 leaves 67, where two thirds
        // worked out directly would give 66.
        for (const auto& [id, health] : *left) EXPECT_EQ(health, bosses->at(id) - bosses->at(id) / 3);
        VarnObject theirDamage;
        theirDamage.PutUtfString("bts10", rest + "}");
        const auto after = mate.Send("btlgrp_dmg", theirDamage).Json("bts09");
        // The teammate's 100 is more than the 67 left, so the expected 0 also shows that the
        // health stops there and does not fall to -33.
        for (const auto& [id, health] : after.as_object())
            EXPECT_EQ(health.to_number<std::int64_t>(), 0) << "the two reports add up to the boss's health";
        auto report = std::make_shared<VarnObject>();
        report->PutVarnArray("bts02", std::make_shared<VarnArray>());
        auto orders = std::make_shared<VarnArray>();
        orders->AddByteArray({});
        orders->AddByteArray({});
        report->PutVarnArray("bts05", orders);
        ASSERT_TRUE(Send("btl_win", report)->answer);
        // The instance is opened again after the win; the waits that follow each call look for the
        // completed node or the victory window.
        InstanceUtil::OpenInstance(instanceRef);
    };

    world->group->TravelToNode("gate");
    fightTogether("gate");
    // The group is tested on each poll before it is used, since the instance is being opened again
    // meanwhile.
    driver->WaitUntil([&] { return world->group && world->group->Instance()->IsNodeCompleted("gate"); },
                      "the reopened instance");
    world->group->TravelToNode("boss");
    fightTogether("boss");
    driver->WaitUntil([&] { return world->closeVictory != nullptr; }, "the victory window");
    // Searches the whole record, so the entry must be absent from the entire journey so far and
    // not just from its end.
    EXPECT_TRUE(std::ranges::find(world->shown, std::string("victory 0")) == world->shown.end())
        << "the boss's loot is shared";
    world->closeVictory();
    driver->WaitUntil([&] { return world->shown.back() == "territory hollowfen"; }, "the territory");

    // Asked as the teammate, so the fallen boss is read from the server's answer and not from the
    // app's own state.
    const auto poll = mate.Send("grpin_poll", join).Json("instspll");
    bool bossDown = false;
    for (const auto& node : poll.at("completedNodes").as_array())
        bossDown = bossDown || node.as_string() == "boss";
    EXPECT_TRUE(bossDown) << "the teammate sees the boss fallen";
    world->group->Dispose();
}

TEST_F(GroupJourney, ARaidAttackCostsItsResourceAndShowsInEveryonesTotals) {
    // The entry's start time goes into the raid requests of both players, so their attacks count
    // towards the same running of the raid.
    const auto entry = RaidCalendarPage::GetActiveRaidByRaidID("old_ember_wakes");
    ASSERT_TRUE(entry) << "the sample raid runs";
    RaidUtil::EnterRaid("old_ember_wakes");
    driver->WaitUntil(
        [&] { return std::ranges::count(world->shown, std::string("raid old_ember_wakes")) > 0; },
        "the raid scene");

    const auto honor = Corvel2::Instance().inventory().GetResource("honor");
    auto attack = std::make_shared<RequestToDoDamageAtRaid>("old_ember_wakes", entry->startTime, "1",
                                                            ItemRewardTracking::RAID_ON_HIT);
    std::optional<std::pair<std::int64_t, std::int64_t>> hit;
    attack->OnDoDamageAtRaid.Add(
        [&](std::int64_t damage, std::int64_t total, const auto&, const auto&) { hit = {damage, total}; });
    Server::Instance()->SendRequest(attack);
    ASSERT_TRUE(driver->WaitUntil([&] { return hit.has_value(); }, "the attack's answer"));
    EXPECT_GT(hit->first, 0);
    // This is the player's first hit, so the total must equal its damage.
    EXPECT_EQ(hit->second, hit->first);

    auto mate = LoopbackPlayer(driver->StandInUrl());
    ASSERT_EQ(mate.Login("device-raider").status, 200);
    VarnObject theirs;
    theirs.PutUtfString("raidid", "old_ember_wakes");
    theirs.PutLong("raiddate", TimeUtil::DateTimeToMilliseconds(entry->startTime));
    // The teammate enters before attacking; the same parameters then gain the ability and serve
    // for the attack.
    ASSERT_FALSE(mate.Send("raid_ent", theirs).IsError());
    theirs.PutUtfString("raidability", "1");
    const auto their = mate.Send("raid_attack", theirs);
    ASSERT_FALSE(their.IsError());

    auto info = std::make_shared<RequestGetRaidLootInfo>("old_ember_wakes", entry->startTime);
    std::shared_ptr<RaidDamageInfo> totals;
    info->OnDamageInfo.Add([&](const std::shared_ptr<RaidDamageInfo>& damage) { totals = damage; });
    // Sent once both attacks have been answered, so the totals can hold both.
    Server::Instance()->SendRequest(info);
    driver->WaitUntil([&] { return totals != nullptr; }, "the raid's totals");
    EXPECT_EQ(totals->playerDamage, hit->first);
    // The player's figure leaves out the teammate's hit and the community's includes it: hits of
    // 40 and 25 give 40 and 65.
    EXPECT_EQ(totals->communityDamage, hit->first + their.payload->GetLong("raiddmg"));
    ASSERT_TRUE(honor);
    // An absolute amount, 20 less the five spent, so a different starting stock or cost changes
    // the number expected here.
    EXPECT_EQ(Corvel2::Instance().inventory().GetResource("honor")->Quantity(), 15)
        << "the attack cost five honor";
}

}  // namespace
}  // namespace corvel::testing
