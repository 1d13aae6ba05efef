#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <iterator>
#include <optional>
#include <set>
#include <tuple>

#include <fmt/format.h>
#include <boost/json.hpp>

#include "PlayerStore.h"
#include "app/startup/AutoStart.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/Item.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "faults/FaultInjection.h"
#include "journeys/battle/BattlePlay.h"
#include "quests/QuestController.h"
#include "screens/quests/LevelUpWindow.h"
#include "screens/world/instance/InstanceMapScreen.h"
#include "screens/world/instance/InstanceMapView.h"
#include "screens/world/instance/InstancePlayerMovement.h"
#include "screens/world/instance/PlayerAvatarViewController.h"
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/StandInServer.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBox.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "world/flows/InstanceUtil.h"
#include "world/model/InstanceRun.h"
#include "world/model/SoloInstance.h"

namespace corvel::testing {
namespace {

/// The stretches of the road from launch, each ending where the next begins.
enum class Leg { Launch, Town, Maps, Instance, Battle, Victory };

std::string_view NameOf(Leg leg) {
    switch (leg) {
        case Leg::Launch:
            return "launch";
        case Leg::Town:
            return "town";
        case Leg::Maps:
            return "maps";
        case Leg::Instance:
            return "instance";
        case Leg::Battle:
            return "first battle";
        case Leg::Victory:
            return "run's victory";
    }
    return "?";
}

/// Every request that the road makes, by the name that fault rules use, with the first leg that makes
/// it. The road test below fails when the road makes a request that this table lacks, so that a new
/// request arrives here as a row.
struct RoadRequest {
    const char* name;
    Leg leg;
    /// What a broken answer to it leaves the client without until it logs in again, when it is so: the
    /// next log-in reads what the server made of a lost answer, and tries a refused one again.
    const char* lostUntilLogIn = nullptr;
};
void PrintTo(const RoadRequest& request, std::ostream* out) {
    *out << request.name;
}
constexpr RoadRequest ROAD[] = {
    {"/content/AssetBundles/Linux/Linux", Leg::Launch},
    {"/content/version.json", Leg::Launch},
    {"/server-config", Leg::Launch},
    {"/game/login", Leg::Launch},
    {"time", Leg::Town},
    {"start", Leg::Town},
    {"shp_cal", Leg::Town},
    {"mal_gt", Leg::Town},
    {"trk_up", Leg::Town},
    {"lgn_rw_get", Leg::Town},
    {"update_quests", Leg::Town},
    {"/content/AssetBundles/Linux/npc_npc_warden_holt", Leg::Town},
    {"ter_get", Leg::Maps},
    {"pro_get", Leg::Maps},
    {"/content/AssetBundles/Linux/territory_map_hollowfen", Leg::Maps},
    {"/content/AssetBundles/Linux/province_map_hearthmoor", Leg::Maps},
    {"soloin_st", Leg::Instance},
    {"/content/AssetBundles/Linux/allyheadshot_brannoc", Leg::Instance},
    {"/content/AssetBundles/Linux/allyheadshot_sefa", Leg::Instance},
    {"/content/AssetBundles/Linux/allyheadshot_ilvaine", Leg::Instance},
    {"/content/AssetBundles/Linux/map_bg_wolfden", Leg::Instance},
    {"/content/AssetBundles/Linux/monstericons_grey_wolf_alpha", Leg::Instance},
    {"soloin_node", Leg::Battle},
    {"btl_st", Leg::Battle},
    {"/content/AssetBundles/Linux/monster_ash_wolf", Leg::Battle},
    {"/content/AssetBundles/Linux/abilitysfx_claw", Leg::Battle},
    {"/content/AssetBundles/Linux/ability_fx_bite", Leg::Battle},
    {"/content/AssetBundles/Linux/abilitysfx_ward", Leg::Battle},
    {"/content/AssetBundles/Linux/ability_fx_shout", Leg::Battle},
    {"/content/AssetBundles/Linux/abilitysfx_slash", Leg::Battle},
    {"/content/AssetBundles/Linux/ability_fx_slash", Leg::Battle},
    {"/content/AssetBundles/Linux/abilitysfx_fire", Leg::Battle},
    {"/content/AssetBundles/Linux/ability_fx_fire", Leg::Battle},
    {"/content/AssetBundles/Linux/dungeon_bg_wolfden", Leg::Battle},
    {"btl_win", Leg::Battle},
    {"soloin_get", Leg::Battle},
    {"/content/AssetBundles/Linux/monster_grey_wolf_alpha", Leg::Victory,
     "at times, the territory that the won run opens, which the server tells only in a later quest answer"},
    {"soloin_fin", Leg::Victory, "the won run's rewards"},
    {"char_use_exp", Leg::Victory, "the levels that the run's experience buys"},
};

/// Rows that show a fault of the client not mended yet. Each must still fail, so that its row is played in
/// full again once the fault is mended.
struct OpenFault {
    const char* rule;
    const char* fault;
};
constexpr std::array<OpenFault, 0> OPEN_FAULTS{};

/// The ways an answer breaks. An error is a game error for a game command and an HTTP status otherwise.
constexpr std::string_view FAULTS[] = {"drop", "garble", "error 4"};

bool ScreenIsClear() {
    return !LoadingScreen::IsShowing();
}

/// What the player holds as the one side or the other tells it: every item above none but the resources,
/// which refill with time, and each ally's level.
std::string Holdings(std::vector<std::string> items) {
    std::ranges::sort(items);
    return fmt::format("{}", fmt::join(items, ", "));
}

/// What the client believes of the player that the server keeps: level, what is held, what is unlocked.
std::string Belief() {
    if (!Corvel2::InstanceExists()) return "<no game>";
    auto& game = Corvel2::Instance();
    std::vector<std::string> items;
    for (const auto& item : game.inventory().GetAllItems()) {
        const auto& ref = item->ItemRef();
        if (ref.itemType == ItemType::Resource) continue;
        std::string line = fmt::format("{} {} x{}", engine::EnumName(ref.itemType), ref.itemID.value_or(""),
                                       item->Quantity());
        if (const auto* ally = dynamic_cast<const AllyItem*>(item.get()))
            line += fmt::format(" level {}", ally->Level());
        items.push_back(std::move(line));
    }
    return fmt::format("level {}; territory {}, province {}; {}", game.character().Level(),
                       game.highestUnlockedTerritory(), game.highestUnlockedProvince(), Holdings(items));
}

/// The same of the player that the stand-in has saved in the folder.
std::string Kept(const std::filesystem::path& folder) {
    const standin::PlayerStore store(folder);
    const auto ids = store.Ids();
    if (ids.size() != 1) return fmt::format("<{} players>", ids.size());
    const auto state = boost::json::parse(store.FindById(ids.front())->state).as_object();
    std::vector<std::string> items;
    for (const auto& value : state.at("items").as_array()) {
        const auto& item = value.as_object();
        const auto& ref = item.at("itemRef").as_object();
        const auto quantity = item.at("quantity").to_number<std::int64_t>();
        if (ref.at("itemType").as_string() == "Resource" || quantity <= 0) continue;
        std::string line = fmt::format("{} {} x{}", std::string_view(ref.at("itemType").as_string()),
                                       std::string_view(ref.at("itemID").as_string()), quantity);
        if (ref.at("itemType").as_string() == "Ally")
            line += fmt::format(" level {}", item.at("level").to_number<std::int64_t>());
        items.push_back(std::move(line));
    }
    const auto& map = state.at("map").as_object();
    return fmt::format("level {}; territory {}, province {}; {}",
                       state.at("character").at("level").to_number<std::int64_t>(),
                       std::string_view(map.at("highestTerritory").as_string()),
                       std::string_view(map.at("highestProvince").as_string()), Holdings(items));
}

std::string LastLines(const std::vector<std::string>& lines, std::size_t count) {
    const auto from = lines.size() > count ? lines.end() - static_cast<long>(count) : lines.begin();
    return fmt::format("{}", fmt::join(from, lines.end(), "\n"));
}

/// Plays the road as a player would, getting past every box by its button, and reports where it got
/// stuck: a crash ends the test on its own, a loading screen or a box that never goes, or a leg that
/// cannot be finished, is a failure named here.
class Road {
public:
    explicit Road(GameDriver& driver) : driver(driver) {}

    /// How many boxes the player has answered.
    int Boxes() const { return boxes; }
    /// The messages of the boxes answered, in order.
    const std::vector<std::string>& Answered() const { return answered; }

    /// From the town to the den's territory, by the province when the town is another territory's, and
    /// into the den; true once its pre-instance window or its run's map is up.
    bool Open(const std::string& territory, const std::string& den) {
        const std::string node = "Territory/Node_" + den;
        // A window that came up meanwhile (the levels that a lost answer's experience brings at the next
        // log-in) takes the first press; the player presses again once it is answered.
        for (int press = 0; press < 2 && CurrentSceneName() == "Town"; ++press)
            Press("CurrencyBar/Back", "Territory");
        driver.WaitUntil(LoadingCoverGone, "the loading screen to fade", GameDriver::LONG_WAIT);
        if (CurrentSceneName() == "Territory" && !driver.Find(node)) {
            Press("CurrencyBar/Back", "Province");
            Press("Province/Node_" + territory, "Territory");
            driver.WaitUntil(LoadingCoverGone, "the loading screen to fade", GameDriver::LONG_WAIT);
        }
        if (!driver.Find(node)) {
            ADD_FAILURE() << "the way to " << node << " is lost" << Where();
            return false;
        }
        driver.Click(node);
        return Reach([&] { return driver.Find("PreInstanceSelect/Frame/Enter") || SettledMap(); }, den);
    }

    /// Plays on from where the road has got to, to the end of the leg; false, with a failure, if the road
    /// could not go on.
    bool PlayTo(Leg last) {
        for (; next <= last; next = static_cast<Leg>(static_cast<int>(next) + 1)) {
            if (!Play(next)) return false;
        }
        return true;
    }

private:
    bool Play(Leg leg) {
        switch (leg) {
            case Leg::Launch:
                return Reach([] { return Server::Instance() && Server::Instance()->IsLoggedIn(); },
                             "the log-in");
            case Leg::Town:
                // The town with its places and their pictures, as the player sees it before going on: the
                // quests' answer to the arrival shows the places of the givers whose quests it opens, and
                // their pictures follow. A box that a fault brings is answered on the way.
                return Reach(
                    [this] {
                        return CurrentSceneName() == "Town" && QuestsHaveAnswered() && driver.IsIdle();
                    },
                    "the town");
            case Leg::Maps:
                return WalkTheMaps();
            case Leg::Instance:
                return EnterAnInstance();
            case Leg::Battle:
                return Reach([this] { return OnTheMapWith("fight_1"); }, "the first battle's end",
                             GameDriver::BATTLE_WAIT, [this] { FightOn(false); });
            case Leg::Victory:
                return Reach(
                    [this] {
                        return CurrentSceneName() == "Territory" && (wonTheRun || DenWonOnTheServer());
                    },
                    "the run's victory", 2 * GameDriver::BATTLE_WAIT, [this] { FightOn(true); });
        }
        return false;
    }

    /// Whether the quests have nothing left to tell the server, nor an answer to wait for.
    static bool QuestsHaveAnswered() {
        const auto quests = QuestController::Current();
        return quests && !quests->HasQuestActionsPending() && !quests->IsWaitingOnServer();
    }

    /// Steps frames until the goal holds with a clear screen, for at most the real time given. A box is
    /// answered with its OK button (Cancel when it has no OK), as a player would to go on; the loading
    /// screen may stand for as long as the client's requests can take to time out, and no longer. With a
    /// patience, in seconds of game time, a player whose press has brought nothing by then is free to try
    /// again if the screen is clear.
    bool Reach(const std::function<bool()>& goal, std::string_view what,
               std::chrono::duration<double> within = GameDriver::LONG_WAIT,
               const std::function<void()>& act = {}, std::optional<double> patience = std::nullopt) {
        int covered = 0;
        Standstill standstill;
        const double start = driver.App().Time().unscaledTime;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::nanoseconds>(within);
        for (int frame = 0; std::chrono::steady_clock::now() < deadline; ++frame) {
            if (goal() && ScreenIsClear() && !BoxIsUp()) {
                driver.WaitUntil(LoadingCoverGone, "the loading screen to fade", GameDriver::LONG_WAIT);
                return true;
            }
            if (patience && driver.App().Time().unscaledTime - start > *patience && ScreenIsClear() &&
                !BoxIsUp())
                return true;  // Not there, but free to try again.
            if (frame % 60 == 0 && standstill.Still(CurrentSceneName(), driver.Server()->Requests(), boxes,
                                                    driver.App().Time().unscaledTime)) {
                ADD_FAILURE() << "stood still on the way to " << what << Where();
                return false;
            }
            // A player presses the box's button wherever it shows, and the press lands only if nothing covers
            // it.
            if (BoxIsUp() && frame % 60 == 0) {
                AnswerTheBox();
                continue;
            }
            covered = LoadingScreen::IsShowing() ? covered + 1 : 0;
            if (covered > COVERED_AT_MOST) {
                ADD_FAILURE() << "left behind the loading screen on the way to " << what << Where();
                return false;
            }
            if (act && !covered && !BoxIsUp()) act();
            if (Server::Instance()) std::this_thread::sleep_for(std::chrono::microseconds(300));
            // A battle is fought in quarter-second steps, as on a slow device, which keeps the rows quick.
            if (InBattleScene())
                driver.PassTime(BATTLE_STEP);
            else
                driver.Frame();
        }
        ADD_FAILURE() << "never reached " << what << " in " << std::chrono::duration<double>(within).count()
                      << " s" << Where();
        return false;
    }

    /// Whether the road has stopped: the same scene, no box answered and nothing new asked of the server
    /// for longer than a lost answer takes to time out, or, in game time, than a battle lasts. The mail is
    /// polled all along, so a request counts only the first time its name is heard. A player there has no
    /// way on, and waiting out the whole leg would only make the row slow. Asked every 60 steps.
    class Standstill {
    public:
        bool Still(const std::string& scene, const std::vector<std::string>& requests, int answered,
                   double gameTime) {
            bool moved = std::tie(scene, answered) != std::tie(lastScene, lastAnswered);
            for (; heard < requests.size(); ++heard) moved = names.insert(requests[heard]).second || moved;
            if (moved) {
                lastScene = scene;
                lastAnswered = answered;
                checks = 0;
                since = gameTime;
            }
            return ++checks * 60 > STEPS_AT_MOST || gameTime - since > GAME_SECONDS_AT_MOST;
        }

    private:
        static constexpr int STEPS_AT_MOST = 4800;
        static constexpr double GAME_SECONDS_AT_MOST = 300;
        std::set<std::string> names;
        std::size_t heard = 0;
        std::string lastScene;
        int lastAnswered = 0;
        int checks = 0;
        double since = 0;
    };

    /// The scene, and what covers it.
    std::string Where() const {
        std::string where = fmt::format("; the scene is \"{}\"", CurrentSceneName());
        if (BoxIsUp()) where += " under a box: " + TextOf("MessageBox/Frame/Body/Message");
        if (LoadingScreen::IsShowing())
            where += fmt::format(" behind the loading screen, held by {}",
                                 fmt::join(LoadingScreen::Instance().Requestors(), ", "));
        return where;
    }

    std::string TextOf(std::string_view path) const {
        auto* node = driver.Find(path);
        auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : std::string("<none>");
    }

    /// A box over everything, or one over the scene, such as the news of a battle lost while the
    /// connection was away, or the levels gained: either way the player sees it and presses its button.
    static bool BoxIsUp() {
        if (!UIManager::InstanceExists()) return false;
        auto* manager = UIManager::Instance();
        if (manager->ErrorStack().Count() > 0) return true;
        const auto scene = manager->CurrentScene();
        if (!scene) return false;
        for (const auto& window : scene->WindowStack())
            if (std::dynamic_pointer_cast<MessageBoxUIAsset>(window) ||
                std::dynamic_pointer_cast<LevelUpWindow>(window))
                return true;
        return false;
    }

    void AnswerTheBox() {
        // The top one takes the press: a box may come over the levels gained, or they over a box. The levels
        // gained are no box about a fault: the player reads them and goes on.
        constexpr std::string_view LEVEL_UP = "LevelUp/Frame/Continue";
        constexpr std::string_view buttons[] = {LEVEL_UP, "MessageBox/Frame/Body/Buttons/Okay",
                                                "MessageBox/Frame/Body/Buttons/Cancel"};
        std::string_view pressed;
        // It fades in before it takes a press.
        driver.WaitUntil(
            [&] {
                for (const auto button : buttons)
                    if (driver.TakesAPress(button)) pressed = button;
                return !pressed.empty() || !BoxIsUp();
            },
            "a box's button to take a press");
        if (pressed.empty()) {
            driver.Frame();
            return;
        }
        if (pressed != LEVEL_UP) {
            answered.push_back(TextOf("MessageBox/Frame/Body/Message"));
            ++boxes;
        }
        // Boxes may stand one over another at one place, so the one pressed is counted out, not looked for.
        const auto open = [&] {
            return pressed == LEVEL_UP ? driver.App().FindObjectsOfType<LevelUpWindowRoot>().size()
                                       : driver.App().FindObjectsOfType<MessageBox>().size();
        };
        const auto before = open();
        driver.Click(pressed);
        driver.WaitUntil([&] { return open() < before; }, fmt::format("{} to go", pressed));
    }

    /// Up from the town to the world by the Back button, and down again to the home territory by the
    /// map nodes. A loss of connection sends the player home; the walk then goes on from there.
    bool WalkTheMaps() {
        bool wentUp = false;
        for (int step = 0; step < 24; ++step) {
            const std::string scene = CurrentSceneName();
            if (wentUp && scene == "Territory") return true;
            if (scene == "World") {
                wentUp = true;
                if (!Press("World/Node_hearthmoor", "Province")) return false;
            } else if (!wentUp) {
                const char* above = scene == "Town"        ? "Territory"
                                    : scene == "Territory" ? "Province"
                                                           : "World";
                if (!Press("CurrencyBar/Back", above)) return false;
            } else if (scene == "Province") {
                if (!Press("Province/Node_hollowfen", "Territory")) return false;
            } else if (!Press("CurrencyBar/Back", "Territory")) {
                return false;
            }
        }
        ADD_FAILURE() << "the walk over the maps went round in circles; it ended in " << CurrentSceneName();
        return false;
    }

    bool Press(const std::string& control, std::string scene) {
        // A box over the map takes the press first, as it does for the player; the walk then goes on from
        // wherever the box leaves the player.
        if (BoxIsUp()) {
            AnswerTheBox();
            return true;
        }
        if (driver.Find(control)) driver.Click(control);
        // A press that ends in a box leaves the player where they were, to press again.
        return Reach([&] { return CurrentSceneName() == scene || !driver.Find(control); }, scene,
                     GameDriver::LONG_WAIT, {}, PATIENCE_SECONDS);
    }

    /// Starts a run of the first instance through the flow that the pre-instance window's Start calls, up
    /// to its map; tried again after a failure, as a player would press Start again.
    bool EnterAnInstance() {
        const auto opened = [] { return CurrentSceneName() == "SoloInstance"; };
        for (int attempt = 0; attempt < 3 && !opened(); ++attempt) {
            InstanceUtil::DoStartSoloInstanceRunFlow("wolfden", "line_of_three");
            Reach([&] { return opened(); }, "the instance", GameDriver::LONG_WAIT, {}, PATIENCE_SECONDS);
        }
        if (!opened()) ADD_FAILURE() << "the instance never opened";
        return opened();
    }

    /// The run's map, settled, with the party standing still.
    SoloInstanceUIAssetRoot* SettledMap() const {
        auto* root = driver.App().FindObjectOfType<SoloInstanceUIAssetRoot>();
        if (CurrentSceneName() != "SoloInstance" || !root || !root->MapView() || !root->Instance() ||
            root->MapView()->LoadingBackground() || !root->PlayerAvatar() ||
            root->PlayerAvatar()->InstancePlayerMovement()->IsMoving())
            return nullptr;
        return root;
    }

    /// Whether the stand-in has saved the den as won, with no run of it going on.
    bool DenWonOnTheServer() const {
        const standin::PlayerStore store(driver.Scratch() / "standin");
        const auto ids = store.Ids();
        if (ids.size() != 1) return false;
        const auto state = boost::json::parse(store.FindById(ids.front())->state).as_object();
        const auto* den = state.at("instances").at("solo").as_object().if_contains("wolfden");
        if (!den || den->as_object().contains("currentRun")) return false;
        const auto* counters = den->as_object().if_contains("nodeCompletionCounters");
        return counters && counters->as_object().contains("boss");
    }

    bool OnTheMapWith(const std::string& completedNode) const {
        auto* root = SettledMap();
        return root && root->Instance()->Run() && root->Instance()->Run()->HasCompletedNode(completedNode);
    }

    /// One frame of a player fighting through the den: in a battle, the next choice and the victory's
    /// Continue; on the map, the next node of the way to the boss; off the map, back into the run.
    void FightOn(bool toTheEnd) {
        // A card is dragged once the battle has stood uncovered for a moment and waits for the player.
        const auto frame = driver.App().Time().frame;
        calmSteps = frame == lastActedFrame + 1 ? calmSteps + 1 : 0;
        lastActedFrame = frame;
        if (InBattleScene()) {
            auto* scene = driver.App().FindObjectOfType<BattleSceneController>();
            if (scene && scene->Battle() && calmSteps > CALM_STEPS &&
                WaitsForTheCards(driver, *scene->Battle())) {
                PlayTheChoiceByDrag(driver, *scene);
                return;
            }
        }
        if (++sinceLastPress < PRESS_EVERY) return;
        const auto press = [&](std::string_view control) {
            if (!driver.Find(control)) return false;
            driver.Click(control);
            sinceLastPress = 0;
            return true;
        };
        if (press("BattleVictory/Frame/Continue")) return;
        if (press("AllyVictory/Frame/Continue")) {
            wonTheRun = true;
            return;
        }
        if (press("PreInstanceSelect/Frame/Enter")) return;
        if (press("InstanceQuitConfirmation/Frame/Buttons/Confirm")) return;
        if (press(quitting ? "Buttons/Quit" : "Buttons/Pause")) return;
        const std::string scene = CurrentSceneName();
        if (scene == "SoloInstance") {
            auto* root = SettledMap();
            if (!root || !root->Instance()->Run()) return;
            const auto& run = *root->Instance()->Run();
            const std::string place =
                fmt::format("{} {}", run.CurrentNodeID(), run.GetCompletedNodes().size());
            pressesInPlace = place == lastPlace ? pressesInPlace + 1 : 0;
            lastPlace = place;
            // Where presses on the map lead nowhere, or every node is done and no victory has come, the
            // player leaves the run, pausing it or quitting the finished one, and opens it again.
            if (pressesInPlace > PRESSES_IN_PLACE_AT_MOST) {
                quitting = run.HasCompletedNode("boss");
                pressesInPlace = 0;
                press("CurrencyBar/Back");
                return;
            }
            for (const char* node : {"fight_1", "cache", "boss"}) {
                if (run.HasCompletedNode(node)) continue;
                if (toTheEnd || std::string_view(node) == "fight_1")
                    press(fmt::format("Nodes/Node_{}", node));
                return;
            }
        } else if (scene == "Territory" && !wonTheRun) {
            press("Territory/Node_wolfden");
        } else if (scene == "Town") {
            press("CurrencyBar/Back");
        }
    }

    /// Steps behind the loading screen: a minute of frames, longer than the client's requests take to time
    /// out.
    static constexpr int COVERED_AT_MOST = 60 * 60;
    /// A fight of the den lasts a minute or two of game time; steps of a battle are longer than frames.
    static constexpr double BATTLE_STEP = 0.25;
    /// How long a player waits, in game time, for a press to lead somewhere before pressing again.
    static constexpr double PATIENCE_SECONDS = 20;
    /// A player's presses on the map and its windows come this many frames apart, so that each lands on
    /// what the last one opened.
    static constexpr int PRESS_EVERY = 90;
    /// Battle steps, of a quarter second each, that pass uncovered before a card is dragged.
    static constexpr int CALM_STEPS = 8;
    /// A walk or a battle's start answers a press within a few; more in one place are a player's patience.
    static constexpr int PRESSES_IN_PLACE_AT_MOST = 6;
    GameDriver& driver;
    Leg next = Leg::Launch;
    int boxes = 0;
    std::vector<std::string> answered;
    int sinceLastPress = 0;
    bool wonTheRun = false;
    int pressesInPlace = 0;
    std::uint64_t lastActedFrame = 0;
    int calmSteps = 0;
    std::string lastPlace;
    bool quitting = false;
};

GameDriver::Options Launch(const std::filesystem::path& folder, std::vector<std::string> faults = {}) {
    // A row compares what the client believed before logging in again with what it reads after, so
    // logging in must change nothing on the server: with a calendar, the log-in after a row whose fault
    // cut the day's reward off would collect it. GameLaunch plays without one.
    auto options = GameLaunch();
    options.scratch = folder;
    options.faults = std::move(faults);
    return options;
}

/// The den's progress as the client shows it on opening the den from the territory: the pre-instance
/// window's completion, or the run's place on its map. Empty, with a failure, if the den would not open.
std::string ShownDenProgress(GameDriver& driver, Road& road) {
    if (!road.Open("hollowfen", "wolfden")) return {};
    if (auto* shown = driver.Find("Completed/CompletedValue"))
        return "completed " + shown->GetComponent<engine::Text>()->GetText();
    auto* root = driver.App().FindObjectOfType<SoloInstanceUIAssetRoot>();
    const auto run = root && root->Instance() ? root->Instance()->Run() : nullptr;
    if (!run) return "<neither the pre-instance window nor the run's map>";
    const auto& done = run->GetCompletedNodes();
    return fmt::format("run at {}, done {}", run->CurrentNodeID(), fmt::join(done, " "));
}

/// The same from the stand-in's saves.
std::string KeptDenProgress(const std::filesystem::path& folder) {
    const standin::PlayerStore store(folder);
    const auto ids = store.Ids();
    if (ids.size() != 1) return fmt::format("<{} players>", ids.size());
    const auto state = boost::json::parse(store.FindById(ids.front())->state).as_object();
    const auto* den = state.at("instances").at("solo").as_object().if_contains("wolfden");
    if (!den) return "completed 0%";
    if (const auto* run = den->as_object().if_contains("currentRun")) {
        std::set<std::string> done;
        for (const auto& node : run->at("completedNodes").as_array()) done.emplace(node.as_string());
        return fmt::format("run at {}, done {}", std::string_view(run->at("currentNode").as_string()),
                           fmt::join(done, " "));
    }
    const auto* counters = den->as_object().if_contains("nodeCompletionCounters");
    const auto nodes = Codex::SoloInstanceBook().Lookup("wolfden")->instanceMapData.nodes.size();
    return fmt::format("completed {}%", PreInstanceSelectDisplay::GetInstancePercentageCompletion(
                                            counters ? counters->as_object().size() : 0, nodes));
}

class FaultJourney : public ::testing::Test {
protected:
    ~FaultJourney() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void PlayTheRowOrItsOpenFault(const RoadRequest& request, std::string_view fault) {
        const std::string rule = fmt::format("{}: {}, once", request.name, fault);
        const auto open = std::ranges::find(OPEN_FAULTS, rule, &OpenFault::rule);
        if (open == std::end(OPEN_FAULTS)) {
            PlayTheRow(request, fault);
            return;
        }
        ::testing::TestPartResultArray failures;
        {
            const ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            PlayTheRow(request, fault);
        }
        EXPECT_GT(failures.size(), 0) << rule << " passes now: take it from the open faults";
        std::cout << "open fault, " << rule << ": " << open->fault << "\n";
        for (int i = 0; i < failures.size(); ++i)
            std::cout << "  it fails with: " << failures.GetTestPartResult(i).message() << "\n";
    }

    void PlayTheRow(const RoadRequest& request, std::string_view fault) {
        const std::string rule = fmt::format("{}: {}, once", request.name, fault);
        SCOPED_TRACE(fmt::format("{} on the way to the {}", rule, NameOf(request.leg)));
        const auto row = folder / fmt::format("row-{}", ++runs);
        std::string believed;
        {
            GameDriver driver(Launch(row, {rule}));
            driver.AllowErrors();
            Road road(driver);
            const bool arrived = road.PlayTo(std::max(request.leg, Leg::Town));
            if (!arrived)
                ADD_FAILURE() << "the run's log ends:\n"
                              << LastLines(driver.LogLines(), 30) << "\nthe boxes answered:\n"
                              << LastLines(road.Answered(), 10) << "\nthe server heard last:\n"
                              << LastLines(driver.Server()->Requests(), 20);
            if (!arrived) return;
            // A picture the town shows may still be on its way when the road arrives.
            driver.WaitUntil([&] { return !driver.Server()->FiredFaults().empty(); },
                             "the road to make the request");
            believed = Belief();
        }
        // Logged in afresh, the client reads what the server kept, and agrees with what it believed.
        GameDriver again(Launch(row));
        Road road(again);
        if (!road.PlayTo(Leg::Town)) return;
        if (!request.lostUntilLogIn)
            EXPECT_EQ(believed, Belief()) << "the client believed otherwise before logging in again";
        EXPECT_EQ(Belief(), Kept(row / "standin")) << "the client and the server disagree";
        if (request.leg >= Leg::Battle)
            EXPECT_EQ(ShownDenProgress(again, road), KeptDenProgress(row / "standin"))
                << "the den's progress differs";
    }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / fmt::format("corvel-faults-{}-{}", getpid(), ++runs);
    static inline int runs = 0;
};

TEST_F(FaultJourney, EveryRequestOfTheRoadIsARowOfTheTable) {
    GameDriver driver(Launch(folder));
    Road road(driver);
    ASSERT_TRUE(road.PlayTo(Leg::Victory));
    EXPECT_EQ(road.Boxes(), 0) << "the road without faults shows no box";
    // The territory that the won run opens is told only by the next quest answer, which may still be on
    // its way when the territory shows again.
    driver.WaitUntil([&] { return Belief() == Kept(driver.Scratch() / "standin"); },
                     "the client to hear of what the won run opened");
    EXPECT_EQ(Belief(), Kept(driver.Scratch() / "standin")) << "the road without faults ends in agreement";
    std::set<std::string> missing;
    for (const auto& name : driver.Server()->Requests())
        if (!std::ranges::any_of(ROAD, [&](const RoadRequest& row) {
                return standin::FaultRule{.request = row.name}.Matches(name);
            }))
            missing.insert(name);
    EXPECT_TRUE(missing.empty()) << "requests of the road with no row: "
                                 << fmt::format("{}", fmt::join(missing, ", "));
}

/// The requests of the legs from first to last. Each request and way of breaking its answer is a test of
/// its own, so that the long legs can be shared out between processes.
std::vector<RoadRequest> RequestsOf(Leg first, Leg last) {
    std::vector<RoadRequest> requests;
    std::ranges::copy_if(ROAD, std::back_inserter(requests), [&](const RoadRequest& request) {
        return request.leg >= first && request.leg <= last;
    });
    return requests;
}

using BrokenAnswer = std::tuple<RoadRequest, std::string_view>;

/// A test's name for the request and the fault: "btl_st_drop", "content_monster_ash_wolf_error_4".
std::string TestNameOf(const ::testing::TestParamInfo<BrokenAnswer>& info) {
    std::string name = std::get<0>(info.param).name;
    if (const auto bundles = std::string_view("/content/AssetBundles/Linux/"); name.starts_with(bundles))
        name = "content_" + name.substr(bundles.size());
    name += fmt::format("_{}", std::get<1>(info.param));
    std::ranges::replace_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name.starts_with('_') ? name.substr(1) : name;
}

class FaultRow : public FaultJourney, public ::testing::WithParamInterface<BrokenAnswer> {};

TEST_P(FaultRow, ABrokenAnswerLeavesAWayOnAndAClientThatAgreesWithTheServer) {
    PlayTheRowOrItsOpenFault(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(OnTheWayToARun, FaultRow,
                         ::testing::Combine(::testing::ValuesIn(RequestsOf(Leg::Launch, Leg::Instance)),
                                            ::testing::ValuesIn(FAULTS)),
                         TestNameOf);
INSTANTIATE_TEST_SUITE_P(InTheRunsFirstBattle, FaultRow,
                         ::testing::Combine(::testing::ValuesIn(RequestsOf(Leg::Battle, Leg::Battle)),
                                            ::testing::ValuesIn(FAULTS)),
                         TestNameOf);
INSTANTIATE_TEST_SUITE_P(OnToTheRunsVictory, FaultRow,
                         ::testing::Combine(::testing::ValuesIn(RequestsOf(Leg::Victory, Leg::Victory)),
                                            ::testing::ValuesIn(FAULTS)),
                         TestNameOf);

}  // namespace
}  // namespace corvel::testing
