#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "WorldJourney.h"
#include "data/codex/Books.h"
#include "data/rules/RaidCalendar.h"
#include "foundation/util/TimeUtil.h"
#include "standin/GameClient.h"
#include "world/flows/RaidUtil.h"
#include "world/requests/InstanceEntryRequests.h"
#include "world/requests/RaidRequests.h"

namespace corvel::testing {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using standin::testing::GameAnswer;
using standin::testing::GameClient;

/// A second player, speaking to the journey's stand-in over loopback HTTP as another device would.
GameClient OtherPlayer(const std::string& url) {
    const auto port = static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1)));
    return GameClient([port](const standin::HttpRequest& request) {
        asio::io_context io;
        asio::ip::tcp::socket socket(io);
        socket.connect({asio::ip::address_v4::loopback(), port});
        std::string target = request.path;
        for (auto separator = '?'; const auto& [key, value] : request.query) {
            target += separator + key + "=" + value;
            separator = '&';
        }
        http::request<http::string_body> message(http::string_to_verb(request.method), target, 11);
        message.set(http::field::host, "127.0.0.1");
        for (const auto& [name, value] : request.headers) message.set(name, value);
        message.body() = request.body;
        message.prepare_payload();
        http::write(socket, message);
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(socket, buffer, response);
        return standin::HttpAnswer{static_cast<int>(response.result_int()),
                                   std::string(response[http::field::content_type]), response.body()};
    });
}

using GroupJourney = WorldJourney;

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

    auto mate = OtherPlayer(driver->StandInUrl());
    ASSERT_EQ(mate.Login("device-mate").status, 200);
    VarnObject join;
    VarnObjectExtensions::PutSerializedObject(join, "instref", instanceRef);
    ASSERT_FALSE(mate.Send("grpin_join", join).IsError());

    auto start = std::make_shared<StartGroupInstanceRequest>(instanceRef);
    bool started = false;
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
        driver->WaitUntil([&] { return world->shown.back() == "group battle " + node; }, "the group battle");
        const auto mine = Send("grpin_strt_boss", std::make_shared<VarnObject>(At(instanceRef, node)));
        ASSERT_TRUE(mine->answer) << "grpin_strt_boss failed with " << mine->error.value_or(0);
        ASSERT_FALSE(mate.Send("soloin_node", At(instanceRef, node)).IsError());
        const auto theirs = mate.Send("grpin_strt_boss", At(instanceRef, node));
        ASSERT_FALSE(theirs.IsError());
        auto healths = theirs.Json("bts09").as_object();
        std::string split = "{";
        std::string rest = "{";
        for (const auto& [id, health] : healths) {
            const auto total = health.to_number<std::int64_t>();
            split +=
                (split.size() > 1 ? "," : "") + ("\"" + std::string(id) + "\":" + std::to_string(total / 3));
            rest += (rest.size() > 1 ? "," : "") + ("\"" + std::string(id) + "\":" + std::to_string(total));
        }
        auto myDamage = std::make_shared<VarnObject>();
        myDamage->PutUtfString("bts10", split + "}");
        ASSERT_TRUE(Send("btlgrp_dmg", myDamage)->answer);
        VarnObject theirDamage;
        theirDamage.PutUtfString("bts10", rest + "}");
        const auto after = mate.Send("btlgrp_dmg", theirDamage).Json("bts09");
        for (const auto& [id, health] : after.as_object())
            EXPECT_EQ(health.to_number<std::int64_t>(), 0) << "the two reports add up to the boss's health";
        auto report = std::make_shared<VarnObject>();
        report->PutVarnArray("bts02", std::make_shared<VarnArray>());
        auto orders = std::make_shared<VarnArray>();
        orders->AddByteArray({});
        orders->AddByteArray({});
        report->PutVarnArray("bts05", orders);
        ASSERT_TRUE(Send("btl_win", report)->answer);
        InstanceUtil::OpenInstance(instanceRef);
    };

    world->group->TravelToNode("gate");
    fightTogether("gate");
    driver->WaitUntil([&] { return world->group && world->group->Instance()->IsNodeCompleted("gate"); },
                      "the reopened instance");
    world->group->TravelToNode("boss");
    fightTogether("boss");
    driver->WaitUntil([&] { return world->closeVictory != nullptr; }, "the victory window");
    EXPECT_TRUE(std::ranges::find(world->shown, std::string("victory 0")) == world->shown.end())
        << "the boss's loot is shared";
    world->closeVictory();
    driver->WaitUntil([&] { return world->shown.back() == "territory hollowfen"; }, "the territory");

    const auto poll = mate.Send("grpin_poll", join).Json("instspll");
    bool bossDown = false;
    for (const auto& node : poll.at("completedNodes").as_array())
        bossDown = bossDown || node.as_string() == "boss";
    EXPECT_TRUE(bossDown) << "the teammate sees the boss fallen";
    world->group->Dispose();
}

TEST_F(GroupJourney, ARaidAttackCostsItsResourceAndShowsInEveryonesTotals) {
    const auto entry = RaidCalendarPage::GetActiveRaidByRaidID("old_ember_wakes");
    ASSERT_TRUE(entry) << "the sample raid runs";
    RaidUtil::EnterRaid("old_ember_wakes");
    driver->WaitUntil(
        [&] { return std::ranges::count(world->shown, std::string("raid old_ember_wakes")) > 0; },
        "the raid scene");

    auto attack = std::make_shared<VarnObject>();
    attack->PutUtfString("raidid", "old_ember_wakes");
    attack->PutLong("raiddate", TimeUtil::DateTimeToMilliseconds(entry->startTime));
    attack->PutUtfString("raidability", "hew");
    const auto hit = Send("raid_attack", attack);
    ASSERT_TRUE(hit->answer) << "raid_attack failed with " << hit->error.value_or(0);
    EXPECT_EQ(hit->answer->GetLong("raidtotdmg"), hit->answer->GetLong("raiddmg"));
    const auto saved = VarnObjectExtensions::GetJsonText(*hit->answer, "invsr").value_or("");
    EXPECT_NE(saved.find(R"("itemID":"honor")"), std::string::npos) << "the attack spent honor";

    auto mate = OtherPlayer(driver->StandInUrl());
    ASSERT_EQ(mate.Login("device-raider").status, 200);
    VarnObject theirs = *attack;
    ASSERT_FALSE(mate.Send("raid_ent", theirs).IsError());
    const auto their = mate.Send("raid_attack", theirs);
    ASSERT_FALSE(their.IsError());

    auto info = std::make_shared<RequestGetRaidLootInfo>("old_ember_wakes", entry->startTime);
    std::shared_ptr<RaidDamageInfo> totals;
    info->OnDamageInfo.Add([&](const std::shared_ptr<RaidDamageInfo>& damage) { totals = damage; });
    Server::Instance()->SendRequest(info);
    driver->WaitUntil([&] { return totals != nullptr; }, "the raid's totals");
    EXPECT_EQ(totals->playerDamage, hit->answer->GetLong("raiddmg"));
    EXPECT_EQ(totals->communityDamage, hit->answer->GetLong("raiddmg") + their.payload->GetLong("raiddmg"));
}

}  // namespace
}  // namespace corvel::testing
