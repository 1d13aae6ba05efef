/*
 * Tests the driver that plays the game for the journey tests, by giving it small scenes with known
 * faults, the whole game, or a local HTTP server. A boot function registers the component types
 * and loads a scene from text; the driver then runs frames, clicks, waits and reports what looks
 * wrong. Some of its failures are themselves the expected result and are caught with gtest's own
 * failure checks. Game time and real time are measured apart, because waits run out in real time
 * while frames advance the game's clock.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/PointerEvents.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/StandInServer.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/templates/Overlay.h"

namespace corvel::testing {
namespace {

/// Shows the node it names when clicked.
class Opener final : public engine::Component, public engine::IPointerClickHandler {
public:
    // Binds the target attribute of the scene text, such as "#Rested", to the field.
    void Describe(engine::Fields& fields) override { fields("target", target); }
    void OnPointerClick(engine::PointerEventData&) override { target->SetActive(true); }

private:
    // Clicking dereferences this without a check, so an Opener in a scene needs a target.
    engine::Ref<engine::Node> target;
};

/// Turns its image from dark to gold over the seconds given, then keeps still.
class Dawn final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override { fields("seconds", seconds); }
    // Adds up frame times and caps them at the full length, so the last colour is exact. With 2
    // seconds, one second gives a share of 0.5 and the colour (0.5, 0.35, 0.2).
    void Update() override {
        // Leaving the image alone from here on lets the screen come to rest. It also keeps a
        // length of zero from reaching the division below.
        if (passed >= seconds) return;
        passed = std::min(seconds, passed + engine::Application::Current().Time().deltaTime);
        const float share = passed / seconds;
        Owner().GetComponent<engine::Image>()->SetColor({share, share * 0.7f, 0.2f, 1});
    }
    // Lets a test tell a finished dawn from one that merely looked still.
    float Passed() const { return passed; }

private:
    float seconds = 1;
    float passed = 0;
};

// Rest opens Rested, which starts inactive, so a click that lands has a visible effect to look
// for.
constexpr std::string_view CAMP = R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Camp" size="560 320">
      <Image color="0.15 0.13 0.2 1"/>
      <Node name="Rest" size="200 64" position="0 -100"><Image color="0.89 0.71 0.36 1"/><Opener target="#Rested"/>
        <Node name="Label" anchor="stretch"><Text style="body" horizontal="Center">Rest</Text></Node>
      </Node>
      <Node name="Rested" size="400 40" position="0 40" active="false">
        <Text style="body" horizontal="Center">Rested until dawn.</Text>
      </Node>
    </Node>
  </Node>
</Scene>)";

GameDriver::Options CampOptions(std::string_view scene = CAMP) {
    GameDriver::Options options;
    options.standIn = false;
    // The lambda keeps a view, not a copy, so the scene text must live until the boot has run.
    // String literals do.
    options.boot = [scene](engine::Application& app, GameDriver&) {
        // The types come before the loading, as the scene text refers to these components by name.
        app.Types().Register<Opener>();
        app.Types().Register<Dawn>();
        app.Types().Register<Overlay>();
        for (auto& root : engine::SceneLoader(app.Resources()).LoadSceneText(scene, "camp.xml"))
            app.ActiveScene().AddRoot(root);
    };
    return options;
}

TEST(GameDriver, ClicksWhereANamedNodeIsDrawnAndSavesACleanSnapshot) {
    GameDriver driver(CampOptions());
    EXPECT_EQ(driver.Find("Rested"), nullptr) << "an inactive node is not found";
    driver.Click("Camp/Rest");
    ASSERT_NE(driver.Find("Camp/Rested"), nullptr);
    // Snapshot returns the problems it found, so empty means a clean screen.
    EXPECT_TRUE(driver.Snapshot("camp").empty());
    EXPECT_EQ(driver.LastSnapshot().filename(), "camp-1280x720.png");
    // The size rules out an empty or barely started picture file.
    EXPECT_GT(std::filesystem::file_size(driver.LastSnapshot()), 1000u);
}

TEST(GameDriver, FindsWhatAPlayerWouldSeeAsBroken) {
    // One fault per node: a long line that may not wrap in a box 60 wide, a place holder nobody
    // filled, and a button 900 to the right of the centre, beyond the screen's edge.
    GameDriver driver(CampOptions(R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Cramped" size="60 30"><Text style="body" wrap="false">A title far too long for its box</Text></Node>
    <Node name="Unfilled" size="400 40" position="0 100"><Text style="body">Costs {0} gold</Text></Node>
    <Node name="Away" size="100 60" position="900 0"><Image/><Button/></Node>
  </Node>
</Scene>)"));
    driver.Frame();
    const auto problems = driver.Problems();
    // Stops here on a wrong count, since the lines below index the list. They also rely on the
    // problems coming in the order of the nodes.
    ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("Cramped\" overflows"), std::string::npos);
    EXPECT_NE(problems[1].find("Unfilled\" shows a place holder"), std::string::npos);
    EXPECT_NE(problems[2].find("Away\" lies outside the screen"), std::string::npos);
}

TEST(GameDriver, FindsControlsAndTextsDrawnOverOneAnother) {
    // Left spans x -140 to 20 and Right -20 to 140, so they share 40. Name and Level fill the same
    // rectangle, but their words stand at opposite ends and do not collide. Badge sticks out of
    // Portrait by 10 and is excused by its Overlay, Faded has alpha 0, and Spill starts inside
    // Card and runs past its right edge at 150.
    GameDriver driver(CampOptions(R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Buttons" size="400 64" position="0 200">
      <Node name="Left" size="160 64" position="-60 0"><Image/><Button/>
        <Node name="Label" anchor="stretch"><Text style="body" horizontal="Center">Rest</Text></Node>
      </Node>
      <Node name="Right" size="160 64" position="60 0"><Image/><Button/>
        <Node name="Label" anchor="stretch"><Text style="body" horizontal="Center">Leave</Text></Node>
      </Node>
    </Node>
    <Node name="Row" size="400 40" position="0 100">
      <Node name="Name" anchor="stretch"><Text style="body">Brannoc</Text></Node>
      <Node name="Level" anchor="stretch"><Text style="body" horizontal="Right">Level 3</Text></Node>
    </Node>
    <Node name="Portrait" size="120 120" position="-200 -100"><Image/><Button/>
      <Node name="Badge" size="40 40" position="50 50"><Overlay/><Image/><Button/></Node>
    </Node>
    <Node name="Caption" size="300 40" position="-200 -100"><Text style="body">Over the portrait</Text></Node>
    <Node name="Faded" size="300 40" position="200 -100"><CanvasGroup alpha="0"/><Image/><Button/></Node>
    <Node name="Hint" size="300 40" position="200 -100"><Text style="body">Behind nothing</Text></Node>
    <Node name="Gone" size="300 40" position="200 -100"><Text style="body">Faded out</Text></Node>
    <Node name="Card" size="300 80" position="0 -250"><Image/><Button/></Node>
    <Node name="CardTitle" size="260 40" position="0 -240"><Text style="body">On the card</Text></Node>
    <Node name="Spill" size="300 40" position="200 -250"><Text style="body">Half off the card</Text></Node>
  </Node>
</Scene>)"));
    // A text that a cross-fade has taken away, as one picture's line under the next, shows nothing.
    driver.Find("Gone")->GetComponent<engine::Text>()->CrossFadeAlpha(0, 0, true);
    driver.Frame();
    // The title lies on the card drawn before it, beside it in the tree: one drawing, as the player sees it.
    const auto problems = driver.Problems();
    // Three pairs remain: two buttons, a text across a button, and a text half off one. Badge,
    // Faded, Gone and CardTitle must not add to them.
    ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
    EXPECT_TRUE(problems[0].starts_with(
        "\"Untitled:Canvas/Buttons/Left\" and \"Untitled:Canvas/Buttons/Right\" overlap at"))
        << problems[0];
    EXPECT_TRUE(
        problems[1].starts_with("\"Untitled:Canvas/Portrait\" and \"Untitled:Canvas/Caption\" overlap at"))
        << problems[1];
    EXPECT_TRUE(problems[2].starts_with("\"Untitled:Canvas/Card\" and \"Untitled:Canvas/Spill\" overlap at"))
        << problems[2];
}

TEST(GameDriver, FindsAWindowGrownOverTheHeadsUpBars) {
    GameDriver driver(GameLaunch());
    // The scene's name alone is not enough, because the loading cover may still lie over the town
    // and its buttons.
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() == "Town" && LoadingCoverGone(); },
                                 "the town", GameDriver::LONG_WAIT));
    driver.Click("CurrencyBar/Settings");
    auto* frame = driver.WaitFor("SettingsWindow/Frame");
    ASSERT_NE(frame, nullptr);
    // The window moves while it opens, so its place is judged once it has come to rest.
    driver.WaitUntilStill("the window's way in");
    EXPECT_EQ(driver.CoveredBars(), std::vector<std::string>());

    auto* rect = frame->GetComponent<engine::RectTransform>();
    const glm::vec2 size = rect->SizeDelta();
    // On a screen 720 high, a frame of 700 reaches over the bars at both the top and the bottom.
    rect->SetSizeDelta({size.x, 700});
    // The new size takes effect on the screen with the next frame, before the bars are checked
    // again.
    driver.Frame();
    const auto covered = driver.CoveredBars();
    ASSERT_EQ(covered.size(), 2u) << ::testing::PrintToString(covered);
    EXPECT_NE(covered[0].find("CurrencyBar/"), std::string::npos) << covered[0];
    EXPECT_NE(covered[1].find("PlayerNavBar/"), std::string::npos) << covered[1];
    rect->SetSizeDelta(size);
}

TEST(GameDriver, FailsOnAnErrorThatTheTestDidNotAnnounce) {
    // The macro passes if the block raises exactly one non-fatal failure containing the text. The
    // driver lives inside the block so that its closing checks are caught as well.
    EXPECT_NONFATAL_FAILURE(
        {
            GameDriver driver(CampOptions());
            engine::Log::Error("the camp burned down");
        },
        "an error was logged: the camp burned down");
    // That an announced error never came can be known only when the driver ends, so this failure
    // comes from its destruction.
    EXPECT_NONFATAL_FAILURE(
        {
            GameDriver driver(CampOptions());
            driver.ExpectError("rain");
        },
        "the expected error never came: rain");
    // Made after the drivers above are gone. Part of the message is enough to announce an error,
    // and here the test itself must pass.
    GameDriver driver(CampOptions());
    driver.ExpectError("burned");
    engine::Log::Error("the camp burned down");
}

TEST(GameDriver, RunsAStandInThatAnswersOverRealHttp) {
    GameDriver::Options options;
    GameDriver driver(options);
    ASSERT_FALSE(driver.StandInUrl().empty());
    auto http = std::make_shared<engine::HttpClient>();
    // The client joins the application's systems, and the wait below runs the frames in which the
    // request can finish.
    driver.App().AddSystem(http);
    auto request = http->Get(driver.StandInUrl() + "/app-info.json");
    ASSERT_TRUE(driver.WaitUntil([&] { return request->IsDone(); }, "the app-info answer"));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_NE(request->Text().find(driver.StandInUrl()), std::string_view::npos);
}

TEST(GameDriver, HoldsTheGameClockWhileAnAnswerIsOnItsWay) {
    using namespace std::chrono_literals;
    GameDriver driver(GameDriver::Options{});
    auto http = std::make_shared<engine::HttpClient>();
    driver.App().AddSystem(http);
    // A server that takes longer over one answer than the client's time-out, as a starved one may.
    constexpr auto SLOW = 1500ms;
    // Sleeps in the server before passing on the usual answer, so the delay is real time and the
    // content is unchanged.
    driver.Server()->ReplaceAnswer("/app-info.json", [&](standin::HttpAnswer answer) {
        std::this_thread::sleep_for(SLOW);
        return answer;
    });
    // Two clocks are read: the game's unscaled time and the real one. The answer must cost at
    // least 1.5 real seconds but less than 0.1 of the game's, or time-outs counted in game time
    // would strike on a slow machine.
    const double gameBefore = driver.App().Time().unscaledTime;
    const auto before = std::chrono::steady_clock::now();
    auto request = http->Get(driver.StandInUrl() + "/app-info.json");
    ASSERT_TRUE(driver.WaitUntil([&] { return request->IsDone(); }, "the slow answer"));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_GE(std::chrono::steady_clock::now() - before, SLOW);
    EXPECT_LT(driver.App().Time().unscaledTime - gameBefore, 0.1) << "the game's clock ran on meanwhile";

    // Once nothing is on its way, frames take no real time at all.
    const auto idle = std::chrono::steady_clock::now();
    // A minute of game time has to pass in under ten real seconds, which leaves room for a busy
    // machine.
    driver.PassTime(60);
    EXPECT_LT(std::chrono::steady_clock::now() - idle, 10s);
}

TEST(GameDriver, AWaitRunsOutInRealTimeAndSaysWhatItWaitedForAndWhatTheScreenShowed) {
    using namespace std::chrono_literals;
    GameDriver driver(CampOptions());
    const auto before = std::chrono::steady_clock::now();
    // No such node exists, so the wait must fail, and its message must name both the path and the
    // scene on the screen.
    EXPECT_NONFATAL_FAILURE(driver.WaitFor("Camp/Tent", 300ms),
                            "for \"Camp/Tent\" to appear; the screen showed the scene");
    // Frames can run faster than real time, so a wait counted in game time would give up too
    // early.
    EXPECT_GE(std::chrono::steady_clock::now() - before, 300ms);
    // Rest stays on the screen, so this wait fails too, and the report lists the texts that were
    // visible.
    EXPECT_NONFATAL_FAILURE(driver.WaitForGone("Camp/Rest", 100ms), "the texts \"Rest\"");
    // A node that was never there counts as gone.
    EXPECT_TRUE(driver.WaitForGone("Camp/Tent", 100ms));
}

TEST(GameDriver, WaitsForTheScreenToStandStill) {
    GameDriver driver(CampOptions(R"(<Scene>
  <Node name="Canvas"><Canvas/>
    <Node name="Sky" size="560 320"><Image color="0 0 0.2 1"/><Dawn seconds="2"/></Node>
  </Node>
</Scene>)"));
    auto* dawn = driver.Find("Sky")->GetComponent<Dawn>();
    ASSERT_TRUE(driver.WaitUntilStill("the dawn"));
    // The cap in Update makes the finished time exactly 2. A wait fooled by two similar frames
    // would return with less.
    EXPECT_FLOAT_EQ(dawn->Passed(), 2) << "still before the dawn had come";
}

}  // namespace
}  // namespace corvel::testing
