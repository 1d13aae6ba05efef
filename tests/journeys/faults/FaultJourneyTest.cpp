#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "app/startup/AutoStart.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "data/inventory/Inventory.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "faults/FaultInjection.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/StandInServer.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"
#include "world/flows/InstanceUtil.h"

namespace corvel::testing {
namespace {

/// The stretches of the road from launch, each ending where the next begins.
enum class Leg { Launch, Town, Maps, Instance };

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
    }
    return "?";
}

/// Every request that the road makes, by the name that fault rules use, with the first leg that makes
/// it. The road test below fails when the road makes a request that this table lacks, so that a new
/// request arrives here as a row.
struct RoadRequest {
    const char* name;
    Leg leg;
};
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
    {"update_quests", Leg::Maps},
    {"ter_get", Leg::Maps},
    {"pro_get", Leg::Maps},
    {"/content/AssetBundles/Linux/npc_npc_warden_holt", Leg::Maps},
    {"/content/AssetBundles/Linux/territory_map_hollowfen", Leg::Maps},
    {"/content/AssetBundles/Linux/province_map_hearthmoor", Leg::Maps},
    {"soloin_st", Leg::Instance},
    {"/content/AssetBundles/Linux/allyheadshot_brannoc", Leg::Instance},
    {"/content/AssetBundles/Linux/allyheadshot_sefa", Leg::Instance},
    {"/content/AssetBundles/Linux/allyheadshot_ilvaine", Leg::Instance},
    {"/content/AssetBundles/Linux/map_bg_wolfden", Leg::Instance},
    {"/content/AssetBundles/Linux/monstericons_grey_wolf_alpha", Leg::Instance},
};

/// The ways an answer breaks. An error is a game error for a game command and an HTTP status otherwise.
constexpr const char* FAULTS[] = {"drop", "garble", "error 4"};

bool ScreenIsClear() {
    return !LoadingScreen::IsShowing();
}

/// What the client believes of the player that the server keeps: level, currencies, what is unlocked.
std::string Belief() {
    if (!Corvel2::InstanceExists()) return "<no game>";
    auto& game = Corvel2::Instance();
    auto& inventory = game.inventory();
    return fmt::format("level {} gold {} sp {} territory {} province {}", game.character().Level(),
                       inventory.GetCurrency("gold"), inventory.GetCurrency("sp"),
                       game.highestUnlockedTerritory(), game.highestUnlockedProvince());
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
                return Reach([] { return CurrentSceneName() == "Town"; }, "the town");
            case Leg::Maps:
                return WalkTheMaps();
            case Leg::Instance:
                return EnterAnInstance();
        }
        return false;
    }

    /// Steps frames until the goal holds with a clear screen. A box is answered with its OK button (Cancel
    /// when it has no OK), as a player would to go on; the loading screen may stand for as long as the
    /// client's requests can take to time out, and no longer. Unless the goal must be reached, running
    /// out of frames with a clear screen leaves the player free to try again.
    bool Reach(const std::function<bool()>& goal, std::string_view what, int maxFrames = 9000,
               bool mustArrive = true) {
        int covered = 0;
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (goal() && ScreenIsClear() && !BoxIsUp()) {
                driver.Frames(30);  // The loading screen fades.
                return true;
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
            if (Server::Instance()) std::this_thread::sleep_for(std::chrono::microseconds(300));
            driver.Frame();
        }
        if (!mustArrive && !LoadingScreen::IsShowing()) return true;  // Not there, but free to try again.
        ADD_FAILURE() << "never reached " << what << Where();
        return false;
    }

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

    static bool BoxIsUp() {
        return UIManager::InstanceExists() && UIManager::Instance()->ErrorStack().Count() > 0;
    }

    void AnswerTheBox() {
        driver.Frames(30);  // It fades in before it takes a press.
        for (const char* button :
             {"MessageBox/Frame/Body/Buttons/Okay", "MessageBox/Frame/Body/Buttons/Cancel"}) {
            if (driver.Find(button)) {
                driver.Click(button);
                ++boxes;
                driver.Frames(30);
                return;
            }
        }
        driver.Frame();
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

    bool Press(std::string_view control, std::string scene) {
        if (driver.Find(control)) driver.Click(control);
        // A press that ends in a box leaves the player where they were, to press again.
        return Reach([&] { return CurrentSceneName() == scene || !driver.Find(control); }, scene, 1200,
                     false);
    }

    /// Starts a run of the first instance through the flow that the pre-instance window's Start calls, up
    /// to its map; tried again after a failure, as a player would press Start again.
    bool EnterAnInstance() {
        const auto opened = [] { return CurrentSceneName() == "SoloInstance"; };
        for (int attempt = 0; attempt < 3 && !opened(); ++attempt) {
            InstanceUtil::DoStartSoloInstanceRunFlow("wolfden", "line_of_three");
            Reach([&] { return opened(); }, "the instance", 1200, false);
        }
        if (!opened()) ADD_FAILURE() << "the instance never opened";
        return opened();
    }

    static constexpr int COVERED_AT_MOST = 60 * 60;
    GameDriver& driver;
    Leg next = Leg::Launch;
    int boxes = 0;
};

GameDriver::Options Launch(const std::filesystem::path& folder, std::vector<std::string> faults = {}) {
    auto options = GameLaunch();
    options.scratch = folder;
    options.faults = std::move(faults);
    return options;
}

class FaultJourney : public ::testing::Test {
protected:
    ~FaultJourney() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / fmt::format("corvel-faults-{}-{}", getpid(), ++runs);
    static inline int runs = 0;
};

TEST_F(FaultJourney, EveryRequestOfTheRoadIsARowOfTheTable) {
    GameDriver driver(Launch(folder));
    Road road(driver);
    ASSERT_TRUE(road.PlayTo(Leg::Instance));
    EXPECT_EQ(road.Boxes(), 0) << "the road without faults shows no box";
    std::set<std::string> missing;
    for (const auto& name : driver.Server()->Requests())
        if (!std::ranges::any_of(ROAD, [&](const RoadRequest& row) {
                return standin::FaultRule{.request = row.name}.Matches(name);
            }))
            missing.insert(name);
    EXPECT_TRUE(missing.empty()) << "requests of the road with no row: "
                                 << fmt::format("{}", fmt::join(missing, ", "));
}

TEST_F(FaultJourney, ABrokenAnswerAnywhereOnTheRoadLeavesAWayOnAndAClientThatAgreesWithTheServer) {
    for (const auto& request : ROAD) {
        for (const char* fault : FAULTS) {
            const std::string rule = fmt::format("{}: {}, once", request.name, fault);
            SCOPED_TRACE(fmt::format("{} on the way to the {}", rule, NameOf(request.leg)));
            const auto row = folder / fmt::format("row-{}", ++runs);
            std::string believed;
            {
                GameDriver driver(Launch(row, {rule}));
                driver.AllowErrors();
                Road road(driver);
                const bool arrived = road.PlayTo(std::max(request.leg, Leg::Town));
                if (!arrived) ADD_FAILURE() << "the run's log ends:\n" << LastLines(driver.LogLines(), 30);
                if (!arrived) continue;
                EXPECT_FALSE(driver.Server()->FiredFaults().empty()) << "the road never made the request";
                believed = Belief();
            }
            // Logged in afresh, the client reads what the server kept.
            GameDriver again(Launch(row));
            Road road(again);
            if (!road.PlayTo(Leg::Town)) continue;
            EXPECT_EQ(believed, Belief()) << "the client and the server disagree after " << rule;
        }
    }
}

}  // namespace
}  // namespace corvel::testing
