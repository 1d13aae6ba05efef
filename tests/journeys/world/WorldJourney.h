// The scripted instance screens and the journey fixture that the world journeys share.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "battle/RandomBattle.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/requests/BattleRequests.h"
#include "client/requests/ClientRequestWithResponseHandler.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/tracking/ItemRewardTracking.h"
#include "data/battle/BattleRecords.h"
#include "data/inventory/Inventory.h"
#include "data/world/RaidRecords.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "world/WorldTypes.h"
#include "world/WorldViews.h"
#include "world/WorldWindows.h"
#include "world/controllers/GroupInstanceController.h"
#include "world/controllers/SoloInstanceController.h"
#include "world/flows/InstanceUtil.h"
#include "world/model/InstanceRun.h"
#include "world/records/InstanceTileData.h"

namespace corvel::testing {

/// The instance screens as a script: opening the instance scene makes its model and controller, the
/// party walks at once, and every other screen only notes that it was asked for.
class ScriptedWorld final : public WorldViews {
public:
    void LoadWorldScene() override {}
    void LoadProvinceScene(const std::string&) override {}
    // Noted as the kind of screen and its id, for example "territory hollowfen". Tests compare
    // these texts whole, so a change of wording breaks them.
    void LoadTerritoryScene(const std::string& id) override { shown.push_back("territory " + id); }
    void LoadTownScene(const std::string& id) override { shown.push_back("town " + id); }
    // Behaves as for a player without a guild: the fallback runs at once, and nothing is noted.
    void LoadGuildSceneIfInGuild(std::function<void()> elseCallback) override {
        if (elseCallback) elseCallback();
    }
    void LoadSoloInstanceScene(std::shared_ptr<const SoloInstanceContentData> content,
                               std::shared_ptr<const SoloInstanceStateData> state, bool) override {
        // The controller of the earlier opening is disposed of before it is replaced, so only one
        // is live at a time.
        if (controller) controller->Dispose();
        controller = std::make_shared<SoloInstanceController>();
        // Listens before Setup, so that travel begun during Setup is not missed. The lambda
        // captures this object and not the controller's pointer, which would make the controller
        // keep itself alive through its own event.
        controller->OnPlayerTravel().Add([this](const std::vector<NodeResult>& path) {
            for (const auto& step : path) {
                walked.push_back(step.nodeID);
                // Arrival is reported at once for each step, so the whole walk is over when the
                // travel event returns. With the real screens it would take time.
                controller->OnNodeArrival(step);
            }
        });
        // Noted before Setup, so a screen that Setup asks for stands after this entry in the list.
        shown.push_back("instance " + content->instanceID);
        controller->Setup(SoloInstance::Create(content, *state));
    }
    // Follows the solo version step by step, with its own controller, so a solo and a group
    // instance can be held side by side.
    void LoadGroupInstanceScene(std::shared_ptr<const BaseGroupInstanceContentData> content,
                                std::shared_ptr<const BaseGroupInstanceStateData> state) override {
        if (group) group->Dispose();
        group = std::make_shared<GroupInstanceController>();
        group->OnPlayerTravel().Add([this](const std::vector<NodeResult>& path) {
            for (const auto& step : path) {
                walked.push_back(step.nodeID);
                group->OnNodeArrival(step);
            }
        });
        // The text begins with "group", so WaitForScene, which looks for lines that begin with
        // "instance", does not count it.
        shown.push_back("group instance " + content->instanceID);
        group->Setup(GroupInstance::Create(content, *state));
    }
    void LoadBattleFromInstanceNode(const std::shared_ptr<BaseInstance>&,
                                    const std::string& nodeID) override {
        // No battle is made here. The test starts and reports it with requests of its own.
        shown.push_back("battle " + nodeID);
    }
    void LoadGroupBattleFromInstanceNode(const std::shared_ptr<BaseInstance>&,
                                         const std::string& nodeID) override {
        shown.push_back("group battle " + nodeID);
    }

    // Null until the first solo instance scene is loaded, and replaced at each later one. A
    // pointer taken from it earlier then refers to a disposed controller.
    std::shared_ptr<SoloInstanceController> controller;
    std::shared_ptr<GroupInstanceController> group;
    std::optional<InstanceRef> lobby;
    // Screens in the order they were asked for. Entries are only added here, so a wait for the
    // last one must be sure that it is not left from an earlier step.
    std::vector<std::string> shown;
    // Node ids in walking order, across all openings, for solo and group parties alike.
    std::vector<std::string> walked;
    // Empty until the victory window is asked for. Calling it before then throws
    // std::bad_function_call.
    std::function<void()> closeVictory;
    float completion = 0;
};

/// A command whose answer the test reads itself: the battle's own requests stand in for the battle.
class RawCommand final : public ClientRequestWithResponseHandler {
public:
    using ClientRequestWithResponseHandler::ClientRequestWithResponseHandler;
    // Null until a successful answer comes. Together with the error below it tells the three
    // states apart: waiting, answered and failed.
    std::shared_ptr<VarnObject> answer;
    std::optional<std::int16_t> error;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override {
        // The payload is lent by reference for this call, so an object of its own is made for the
        // test to read later.
        answer = std::make_shared<VarnObject>(payload);
    }
    void HandleErrorResponse(std::int16_t code, const Reason&) override { error = code; }
};

/// Keeps the report of a battle played here, for the test to send.
class KeptReport final : public IBattleReporter {
public:
    void SendBattleResult(const std::shared_ptr<Battle>&, const BattleReport& sent,
                          const BattleWonEvent&) override {
        report = sent;
    }
    // Empty as long as the battle has not reported. A second report would replace the first.
    std::optional<BattleReport> report;
};

class WorldJourney : public ::testing::Test {
protected:
    // Launches the game with the scripted screens in place and returns once the start-up has led
    // home. A test body can therefore rely on a running client whose list already holds "town
    // burdens_rest".
    WorldJourney() {
        GameDriver::Options options;
        // Leaves the daily rewards out of the world, so they cannot mix with the rewards and
        // windows that the journeys count.
        options.standInWorld = SampleWorldWithoutDailyRewards();
        options.boot = [this](engine::Application& app, GameDriver& driver) {
            // The game boots first and the script's views and windows are set after it, so the
            // script has the last word on which are used.
            BootTheGame(app, driver);
            WorldViews::Install(app, world);
            Windows::Register(WorldWindows::PRE_INSTANCE,
                              [this](auto, std::shared_ptr<const BaseInstanceContentData> content) {
                                  // The content may be null, which is noted as "pre-instance ?"
                                  // instead of being dereferenced.
                                  world->shown.push_back("pre-instance " +
                                                         (content ? content->instanceID : std::string("?")));
                              });
            Windows::Register(WorldWindows::VICTORY, [this](InstanceRef, InstanceCompletionResults results,
                                                            std::optional<float> percentage,
                                                            std::function<void()> onClose) {
                world->shown.push_back("victory " + std::to_string(results.RewardItems().size()));
                // An absent percentage becomes -1, a value that no real share has, so it can be
                // told from a completion of 0.
                world->completion = percentage.value_or(-1);
                world->closeVictory = std::move(onClose);
            });
            // Takes the place of the failure window and does nothing: no entry is noted, and the
            // callback is not called.
            Windows::Register(WorldWindows::FAILURE,
                              [](InstanceRef, InstanceCompletionResults, std::function<void()>) {});
            Windows::Register(
                WorldWindows::GROUP_INSTANCE_LOBBY,
                std::function([this](InstanceRef instanceRef, std::string instanceID, std::string) {
                    // Kept so that a test can act on the lobby by its reference, which the entry
                    // in the list does not hold.
                    world->lobby = instanceRef;
                    world->shown.push_back("lobby " + instanceID);
                }));
            Windows::Register(
                WorldWindows::RAID_BATTLE,
                std::function([this](std::shared_ptr<const RaidPlayerData> player,
                                     std::shared_ptr<const FirstTimeRaidPlayerData>) {
                    world->shown.push_back("raid " + (player ? player->raidContentID : std::string("?")));
                }));
        };
        // Made in the body, after the boot function is in place. The world already exists by then,
        // because members with initialisers are set up before the body runs.
        driver = std::make_unique<GameDriver>(options);
        WaitForStartUp(*driver);
        // The start-up ends by going home.
        driver->WaitUntil(
            [this] { return std::ranges::find(world->shown, "town burdens_rest") != world->shown.end(); },
            "the way home", GameDriver::LONG_WAIT);
    }

    // Sends a command and waits for an answer or an error. The wait's own result is not checked,
    // so after a timeout both fields are empty and the caller must look at the answer itself.
    std::shared_ptr<RawCommand> Send(std::string command, std::shared_ptr<VarnObject> parameters) {
        auto request = std::make_shared<RawCommand>(std::move(command), std::move(parameters));
        Server::Instance()->SendRequest(request);
        driver->WaitUntil([&] { return request->answer || request->error; }, request->Command());
        return request;
    }
    /// Fights the battle of the node the party stands on and reports a win with an empty log.
    /// Starts the node's battle with the battle's own request and reports a win with its own request;
    /// the win's answer applies its loot to the inventory.
    void WinBattleAt(const std::string& nodeID) {
        // Needs an instance scene to have been loaded, since the reference comes from its
        // controller.
        auto start = std::make_shared<StartBattleRequest>(world->controller->InstanceRef(), nodeID);
        std::shared_ptr<Battle> battle;
        start->OnStartBattle.Add([&](const std::shared_ptr<Battle>& started) { battle = started; });
        Server::Instance()->SendRequest(start);
        // The request's handler fills the local variable, so the wait must end before the battle
        // is used. A failed ASSERT ends this helper only, not the test that called it.
        ASSERT_TRUE(driver->WaitUntil([&] { return battle != nullptr; }, "the battle's start"));
        EXPECT_EQ(battle->Player().Allies()->size(), 3u);

        // The win is claimed, not played: the log and both byte lists are empty. Use PlayBattleAt
        // where the allies' health must follow from a real fight.
        auto win = std::make_shared<WinCurrentBattleRequest>(
            std::vector<BattleLogWireRecord>{}, std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{},
            ItemRewardTracking::BATTLE_WIN);
        bool won = false;
        // Added before the request is sent, so the answer cannot arrive unheard.
        win->OnCompleteBattle.Add([&](const auto&, const auto&) { won = true; });
        Server::Instance()->SendRequest(win);
        ASSERT_TRUE(driver->WaitUntil([&] { return won; }, "the win's answer"));
    }
    /// Starts the battle of the node, plays it with random legal choices in the client's battle engine
    /// and reports its real log; answers the allies' health as the battle left it.
    std::map<std::string, std::int32_t> PlayBattleAt(const std::string& nodeID, std::uint64_t seed,
                                                     BattleResultType& result) {
        // The raw command is used here instead of StartBattleRequest because the answer's own
        // payload is needed to build the battle.
        auto start = std::make_shared<VarnObject>();
        VarnObjectExtensions::PutSerializedObject(*start, "instref", world->controller->InstanceRef());
        start->PutUtfString("instn01", nodeID);
        const auto started = Send("btl_st", start);
        EXPECT_TRUE(started->answer) << "btl_st failed with " << started->error.value_or(0);
        // ASSERT cannot be used in a function that returns a value, so a failure is recorded above
        // and an empty map is returned. The caller's check of the map's size then stops the test.
        if (!started->answer) return {};
        engine::Random battleRandom(seed);
        // A second generator keeps the choices from using up the battle's random numbers. Seed 5
        // gives 35 here.
        engine::Random choices(seed * 7);
        double clock = 0;
        BattleServices services;
        services.random = &battleRandom;
        // The battle reads its time from this local variable, which must outlive the play below;
        // no wall clock is involved.
        services.realTime = [&clock] { return clock; };
        auto reporter = std::make_shared<KeptReport>();
        // The answer carries the battle in two parts, its content under "bt" and its state under
        // "bts", and both are needed.
        auto battle =
            std::make_shared<Battle>(BattleContentData::FromVarnObject(*started->answer->GetVarnObject("bt")),
                                     BattleStateData::FromVarnObject(*started->answer->GetVarnObject("bts")),
                                     std::make_shared<NormalBattleCompleteStrategy>(), false, services);
        battle->reporter = reporter;
        EXPECT_GE(PlayRandomly(*battle, choices, clock, 20000), 0)
            << "the battle at " << nodeID << " never ended";
        // Without a report there is nothing to send; the caller's result keeps the value it came
        // with.
        if (!reporter->report) return {};
        result = reporter->report->result;
        auto report = std::make_shared<VarnObject>();
        report->PutVarnArray("bts02", ToVarnArray(reporter->report->logs));
        // The two ability orders go along only with a win, the player's first and the allies'
        // second.
        if (result == BattleResultType::Win) {
            auto orders = std::make_shared<VarnArray>();
            orders->AddByteArray(reporter->report->playerAbilityOrder);
            orders->AddByteArray(reporter->report->allyAbilityOrder);
            report->PutVarnArray("bts05", orders);
        }
        // Whatever is neither a win nor a quit is reported as lost, including a result of None.
        const char* command = result == BattleResultType::Win    ? "btl_win"
                              : result == BattleResultType::Quit ? "btl_qt"
                                                                 : "btl_lose";
        EXPECT_TRUE(Send(command, report)->answer);
        std::map<std::string, std::int32_t> healths;
        // Taken from the engine's battle and not from the server's answer, so a test can compare
        // the two. The values are not cut off at zero.
        for (const auto& ally : *battle->Player().Allies()) healths[ally->FighterID] = ally->Health();
        return healths;
    }

    // Waits until at least this many solo instance scenes have been opened since the fixture was
    // made. After "instance wolfden", "battle fight_1" and "instance wolfden" the count is 2.
    // Entries that begin with "pre-instance" or "group instance" do not match.
    void WaitForScene(std::size_t scenes) {
        driver->WaitUntil(
            [&] {
                return std::ranges::count_if(world->shown, [](const auto& line) {
                           return line.starts_with("instance");
                       }) >= static_cast<long>(scenes);
            },
            "the instance scene");
    }

    // Declared before the driver and so destroyed after it, which keeps the script's lists valid
    // for as long as the game may still call the registered windows.
    std::shared_ptr<ScriptedWorld> world = std::make_shared<ScriptedWorld>();
    std::unique_ptr<GameDriver> driver;
};

}  // namespace corvel::testing
