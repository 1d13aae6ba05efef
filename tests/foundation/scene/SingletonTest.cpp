/*
 * Checks how singletons are found, made and destroyed inside an engine application, how a
 * controller binds its model, and how the rectangle and text helpers behave. Singleton lookups
 * take no application argument, so an Application has to be alive before Instance() is called, and
 * every test builds its own. A singleton goes through lookup, adoption or creation, then clearing
 * or destruction, and those two endings have different results. The controller test follows one
 * model from Setup to destruction through a list of recorded hook calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/scene/Scene.h"
#include "foundation/scene/Controller.h"
#include "foundation/scene/SceneExtensions.h"
#include "foundation/scene/Singleton.h"

namespace corvel {
namespace {

using engine::Application;

class Clock final : public Singleton<Clock> {};

/// Asks for itself while it wakes, as the game-server client does to discard a second copy of itself.
class SelfSeeking final : public Singleton<SelfSeeking> {
public:
    // Starts as null, so an Awake that never ran, or that got nothing back, fails the comparison
    // in the test.
    SelfSeeking* seenInAwake = nullptr;

protected:
    // Runs nested inside the outer Instance() call, which has not yet returned its result to the
    // test.
    void Awake() override { seenInAwake = Instance(); }
};

class Singletons : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no singleton or node from one test is left
    // in the application of the next.
    Application app{Application::Options{{}, 5, true}};
};

TEST_F(Singletons, AreMadeOnceNamedAndKeptAcrossLoads) {
    Clock* first = Clock::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Clock::Instance(), first);
    // The node name holds the fully qualified type name, so moving Clock to another namespace
    // changes the expected text.
    EXPECT_EQ(first->Owner().Name(), "(singleton) corvel::(anonymous namespace)::Clock");
    EXPECT_EQ(first->Owner().OwnerScene(), &app.PersistentScene());
}

TEST_F(Singletons, AWakeThatAsksForItselfGetsItself) {
    SelfSeeking* instance = SelfSeeking::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->seenInAwake, instance);
    // Counts the components as well, since a nested lookup that made its own copy would leave two
    // behind.
    EXPECT_EQ(app.FindObjectsOfType<SelfSeeking>().size(), 1u);
}

TEST_F(Singletons, AdoptOnePlacedInASceneAndLeaveTwoAlone) {
    engine::Node& placed = app.CreateNode("Placed");
    auto& clock = placed.AddComponent<Clock>();
    EXPECT_EQ(Clock::Instance(), &clock);
    // Destroys the adopted clock, so the scenes hold none when A and B each get theirs. Without
    // this step the placed clock would be a third candidate below.
    Clock::ClearInstance();
    engine::Node& a = app.CreateNode("A");
    engine::Node& b = app.CreateNode("B");
    auto& first = a.AddComponent<Clock>();
    b.AddComponent<Clock>();
    // With two candidates the lookup still answers, with the one that was added first.
    EXPECT_EQ(Clock::Instance(), &first);
    EXPECT_EQ(a.Name(), "A") << "with two in the scenes neither is renamed";
}

TEST_F(Singletons, ClearingMakesANewOneAndClearingNothingIsHarmless) {
    Clock::ClearInstance();
    Clock* first = Clock::Instance();
    // The Ref turns false once its target is destroyed, whereas the raw pointer would dangle and
    // could not be tested.
    engine::Ref<Clock> firstRef(first);
    Clock::ClearInstance();
    EXPECT_FALSE(firstRef) << "its node is destroyed at once";
    // Has to be asked before the next Instance() call, because that call makes a new clock.
    EXPECT_FALSE(Clock::InstanceExists());
    EXPECT_NE(Clock::Instance(), nullptr);
}

TEST_F(Singletons, OnceDestroyedWhilePlayingNoneIsMadeAgain) {
    Clock* clock = Clock::Instance();
    // Destroys the node directly instead of through ClearInstance(). After this, Instance()
    // returns null for the rest of this application's life, while after ClearInstance() it makes a
    // new one.
    app.DestroyImmediate(clock->Owner());
    EXPECT_EQ(Clock::Instance(), nullptr);
    EXPECT_FALSE(Clock::InstanceExists());
}

// The inner scope ends the first application before the second is built, so the two never overlap.
// The null inside the scope and the non-null after it together show that the block on creation
// ends with the application.
TEST(SingletonLife, ANewApplicationForgetsTheQuittingState) {
    {
        Application app{Application::Options{{}, 5, true}};
        app.DestroyImmediate(Clock::Instance()->Owner());
        EXPECT_EQ(Clock::Instance(), nullptr);
    }
    Application app{Application::Options{{}, 5, true}};
    EXPECT_NE(Clock::Instance(), nullptr);
}

struct Board {
    int size = 8;
};

class BoardController final : public Controller<Board> {
public:
    // Not owned, and null means that nothing is recorded. The vector it points to must outlive the
    // last hook call.
    std::vector<std::string>* calls = nullptr;

protected:
    // Reads Model(), so the model must already be stored when this hook runs. A default Board
    // gives "set 8".
    void OnModelSet() override {
        if (calls) calls->push_back("set " + std::to_string(Model()->size));
    }
    void OnModelUnset() override {
        if (calls) calls->push_back("unset");
    }
};

TEST(Controllers, SetUpOnceTellLateListenersAndUnbindWhenDestroyed) {
    Application app{Application::Options{{}, 5, true}};
    engine::Node& parent = app.CreateNode("Battle");
    std::vector<std::string> calls;
    auto node = engine::Node::Create("Board");
    auto& controller = node->AddComponent<BoardController>();
    // Must come before Setup, which calls OnModelSet; set later, the list would miss "set 8".
    controller.calls = &calls;
    node->SetParent(&parent, true);
    controller.Setup(std::make_shared<Board>());
    // Passes an empty model pointer, to check that Create still returns a controller with the
    // given name and parent. Its calls pointer stays null, so it adds nothing to the list.
    auto& made = Controller<>::Create<BoardController>("Made", std::shared_ptr<Board>(), parent);
    EXPECT_EQ(made.Owner().Parent(), &parent);
    EXPECT_EQ(made.Owner().Name(), "Made");
    int told = 0;
    controller.OnSetupComplete.Add([&] { ++told; });
    EXPECT_EQ(told, 1) << "a listener that comes after the set-up hears at once";
    // Removes itself while the event is still calling it, so Add must cope with its listener
    // vanishing during that first call.
    struct OneShot {
        BoardController* controller;
        int heard = 0;
        void Heard() {
            ++heard;
            controller->OnSetupComplete.Remove(this, &OneShot::Heard);
        }
    } oneShot{&controller};
    controller.OnSetupComplete.Add(&oneShot, &OneShot::Heard);
    EXPECT_EQ(oneShot.heard, 1) << "a late listener may take itself out inside its first call";
    EXPECT_THROW(controller.Setup(std::make_shared<Board>()), NotSupportedError);
    // EXPECT_THROW checks the type alone, so the call is repeated here to read the message.
    try {
        controller.Setup(std::make_shared<Board>());
    } catch (const NotSupportedError& error) {
        EXPECT_NE(std::string(error.what()).find("does not support being Setup more than once"),
                  std::string::npos);
    }
    EXPECT_EQ(controller.Model()->size, 8);
    EXPECT_TRUE(controller.IsSetup());
    app.DestroyImmediate(controller.Owner());
    // The two refused Setup calls left no entry, so they neither replaced nor unbound the first
    // model. The "unset" comes from destroying the node.
    EXPECT_EQ(calls, (std::vector<std::string>{"set 8", "unset"}));
}

TEST(SceneExtensions, RectanglesMatchWithinHalfADegree) {
    Application app{Application::Options{{}, 5, true}};
    engine::Node& canvas = app.CreateNode("Canvas");
    canvas.AddComponent<engine::RectTransform>().SetSizeDelta({100, 50});
    engine::Node& other = app.CreateNode("Other");
    auto& otherRect = other.AddComponent<engine::RectTransform>();
    otherRect.SetSizeDelta({100, 50});
    const auto& rect = *canvas.Rect();
    EXPECT_TRUE(UIRectExtensions::MatchesInWorldSpace(rect, otherRect));
    // Turns by 0.3 degrees about z, which the match must accept. A corner 50 units from the
    // turning point would move by about 0.26 units.
    other.SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 0, 0.3f))));
    canvas.SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 0, 0))));
    // Corners differ slightly once turned, so compare the angle test alone on a point-sized pair.
    otherRect.SetSizeDelta({0, 0});
    // With no size, the corners of a rectangle fall on one point and turning cannot move them, so
    // the angle alone decides.
    canvas.Rect()->SetSizeDelta({0, 0});
    EXPECT_TRUE(UIRectExtensions::MatchesInWorldSpace(rect, otherRect));
    other.SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 0, 1.0f))));
    EXPECT_FALSE(UIRectExtensions::MatchesInWorldSpace(rect, otherRect));
}

TEST(SceneExtensions, SizeAndPositionToMatchCoversTheOther) {
    Application app{Application::Options{{}, 5, true}};
    engine::Node& canvas = app.CreateNode("Canvas");
    canvas.AddComponent<engine::RectTransform>().SetSizeDelta({1280, 720});
    auto placeholder = engine::Node::Create("Placeholder");
    placeholder->SetParent(&canvas, false);
    auto& goal = placeholder->AddComponent<engine::RectTransform>();
    goal.SetSizeDelta({300, 120});
    goal.SetAnchoredPosition({-200, 100});
    auto driven = engine::Node::Create("Driven");
    driven->SetParent(&canvas, false);
    auto& rect = driven->AddComponent<engine::RectTransform>();
    // Makes a plain copy of the size wrong: 300 by 120 at scale 2 would cover 600 by 240.
    driven->SetLocalScale({2, 2, 1});
    UIRectExtensions::SizeAndPositionToMatch(&rect, &goal);
    EXPECT_TRUE(UIRectExtensions::MatchesInWorldSpace(rect, goal));
}

TEST(SceneExtensions, UtilityTexts) {
    Application app{Application::Options{{}, 5, true}};
    EXPECT_EQ(Utility::FirstCharToUpper("x"), "X");
    EXPECT_EQ(Utility::FirstCharToUpper("ab"), "Ab");
    // In UTF-8 this first letter takes two bytes, so raising the first byte alone would not be
    // enough.
    EXPECT_EQ(Utility::FirstCharToUpper("éte"), "Éte");
    EXPECT_THROW(Utility::FirstCharToUpper(""), std::invalid_argument);
    for (const char* url : {"http://a/b", "http://a/b?x=1"}) {
        const std::string broken = Utility::CacheBreak(url);
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        ASSERT_EQ(broken.rfind(std::string(url) + "?v=", 0), 0u);
        const std::string digits = broken.substr(std::string(url).size() + 3);
        // Accepts one to seven characters with no leading zero, except for "0" itself, as a number
        // printed without padding would look.
        EXPECT_TRUE(!digits.empty() && digits.size() <= 7 && (digits == "0" || digits[0] != '0')) << broken;
    }
}

}  // namespace
}  // namespace corvel
