/*
 * Checks three layers of animation: curves between keys, skeleton tracks with their queue, events
 * and poses, and players that move child nodes by named states. Skeletons and states are parsed
 * from XML written in the tests. Time passes only by the amounts given to Update, Advance or Step,
 * so each expected value can be worked out from the keys. Listeners append to vectors, which are
 * compared whole so that the order of the calls is tested too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Application.h"

namespace corvel::engine {
namespace {

TEST(Curves, InterpolateBetweenKeysAndHoldAtTheEnds) {
    // The line rises 5 per unit of time, so 0.5 gives 2.5 and 1 gives 5. Times -1 and 3 lie
    // outside the keys and take the end values 0 and 10 instead of running on along the slope.
    const auto line = AnimationCurve::Linear(0, 0, 2, 10);
    const struct {
        float time, value;
    } cases[] = {{-1, 0}, {0, 0}, {0.5f, 2.5f}, {1, 5}, {2, 10}, {3, 10}};
    for (const auto& [time, value] : cases) EXPECT_NEAR(line.Evaluate(time), value, 1e-5f) << time;
    // Equal flat tangents make the curve symmetric about its middle, which is why 0.5 still maps
    // to 0.5 while 0.1 must come out below the straight line.
    const AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "flat tangents ease in";
    EXPECT_EQ(AnimationCurve().Evaluate(4), 0);
}

// The head sits one unit along x from the root, so its position shows the root's turn. The idle
// turns the root 90 degrees in one second; the attack lasts 0.5 with its event at 0.2.
constexpr const char* WOLF = R"(<Skeleton atlas="Figures/Wolf">
  <Bone name="root"/>
  <Bone name="head" parent="root" x="1" y="0"/>
  <Attachment bone="head" region="head" width="2" height="2"/>
  <Animation name="idle" duration="1"><Rotate bone="root" time="0" angle="0"/><Rotate bone="root" time="1" angle="90"/></Animation>
  <Animation name="attack" duration="0.5"><Event name="effect" time="0.2"/><Translate bone="root" time="0.5" x="2" y="0"/></Animation>
  <Animation name="hurt" duration="0.3"/>
</Skeleton>)";

TEST(Skeletons, QueueStartsWhenTheEntryBeforeEndsAndClearingEndsTheCutEntry) {
    auto data = SkeletonData::Parse(WOLF, "wolf.skel");
    AnimationState state(data);
    std::vector<std::string> heard;
    auto attack = state.AddAnimation(0, "attack", false);
    ASSERT_TRUE(attack);
    EXPECT_EQ(state.GetCurrent(0), attack) << "an empty track starts at once";
    auto idle = state.AddAnimation(0, "idle", true);
    // The attack is already current, but its event needs an Update to be reached, so listeners
    // added here miss nothing.
    attack->OnEvent.Add([&](TrackEntry&, const std::string& name) { heard.push_back(name); });
    attack->OnEnd.Add([&](TrackEntry&) { heard.push_back("attack ended"); });
    idle->OnEnd.Add([&](TrackEntry&) { heard.push_back("idle ended"); });
    state.Update(0.3f);
    EXPECT_EQ(heard, (std::vector<std::string>{"effect"}));
    // The track is now at 0.6: the attack ended at 0.5 and the remaining 0.1 goes to the idle.
    state.Update(0.3f);
    EXPECT_EQ(state.GetCurrent(0), idle);
    EXPECT_NEAR(idle->TrackTime(), 0.1f, 1e-5f) << "the next entry keeps the time left over";
    state.ClearTrack(0);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"effect", "attack ended", "idle ended"}));
    // An unknown animation name gives a null entry and no exception, so callers have to check the
    // result.
    EXPECT_EQ(state.SetAnimation(0, "missing", false), nullptr);
    EXPECT_TRUE(data->HasEvent("effect"));
    EXPECT_FALSE(data->HasEvent("fire_fx"));
}

TEST(Skeletons, ALoopingEntryRaisesItsEventsOnEveryPassAndPosesBones) {
    auto data = SkeletonData::Parse(WOLF, "wolf.skel");
    AnimationState state(data);
    auto attack = state.SetAnimation(0, "attack", true);
    int effects = 0;
    attack->OnEvent.Add([&](TrackEntry&, const std::string&) { ++effects; });
    // One update covers two whole passes of 0.5 and part of a third, so the events have to be
    // raised for each pass and not once for each update.
    state.Update(1.2f);
    EXPECT_EQ(effects, 2) << "passes at 0.2 and 0.7; the one at 1.2 belongs to the next update";
    state.Update(0.01f);
    EXPECT_EQ(effects, 3);
    // Replaces the looping attack at once. The idle starts from zero, so half a second turns the
    // root by 45 degrees.
    state.SetAnimation(0, "idle", false);
    state.Update(0.5f);
    const auto pose = state.Pose();
    // Index 1 is the second bone of the file, the head, and column 2 of its matrix is its
    // position. Its offset (1, 0) turned by 45 degrees is about (0.707, 0.707).
    const glm::vec2 head = pose[1][2];
    EXPECT_NEAR(head.x, std::cos(glm::radians(45.0f)), 1e-5f);
    EXPECT_NEAR(head.y, std::sin(glm::radians(45.0f)), 1e-5f);
}

TEST(Skeletons, BrokenFilesAreErrorsThatNameTheFile) {
    // In turn: a wrong root element, an empty skeleton, a parent that is not among the bones, and
    // an unknown element inside an animation.
    for (const char* text : {"<Nope/>", "<Skeleton/>", "<Skeleton><Bone name='a' parent='b'/></Skeleton>",
                             "<Skeleton><Bone name='a'/><Animation name='x' duration='1'><Spin "
                             "bone='a'/></Animation></Skeleton>"}) {
        try {
            SkeletonData::Parse(text, "broken.skel");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("broken.skel"), std::string::npos);
        }
    }
}

TEST(AnimationPlayers, ReturnToTheNextStateAndHoldThePoseWhenDisabled) {
    Application app{Application::Options{{}, 1, true}};
    Node& figure = app.CreateNode("Figure");
    auto arm = Node::Create("Arm");
    arm->SetParent(&figure, false);
    auto& player = figure.AddComponent<AnimationPlayer>();
    player.SetStates(AnimationStates::Parse(R"(<Animations>
        <State name="idle" duration="1" loop="true"><Curve path="Arm" property="y"><Key time="0" value="0"/><Key time="1" value="1"/></Curve></State>
        <State name="attack" duration="0.5" next="idle"><Curve path="Arm" property="x"><Key time="0" value="0"/><Key time="0.5" value="2"/></Curve></State>
      </Animations>)",
                                            "figure.anim"));
    // The attack takes x from 0 to 2 in 0.5, so a quarter of a second gives 1.
    player.Play("attack");
    player.Advance(0.25f);
    EXPECT_NEAR(arm->LocalPosition().x, 1.0f, 1e-5f);
    // The attack has 0.25 left, and the other 0.25 is played in the idle, where y equals the time.
    player.Advance(0.5f);
    EXPECT_EQ(player.CurrentState(), "idle");
    EXPECT_NEAR(arm->LocalPosition().y, 0.25f, 1e-5f);
    player.SetEnabled(false);
    // Were the player still running, this half second would take y on to 0.75.
    app.Step(0.5);
    EXPECT_NEAR(arm->LocalPosition().y, 0.25f, 1e-5f);
}

TEST(AnimationPlayers, TellOnceWhenAStateThatDoesNotLoopEndsAndEveryTimeItIsPlayedAgain) {
    Application app{Application::Options{{}, 1, true}};
    Node& figure = app.CreateNode("Figure");
    auto lid = Node::Create("Lid");
    lid->SetParent(&figure, false);
    auto& player = figure.AddComponent<AnimationPlayer>();
    player.SetStates(AnimationStates::Parse(R"(<Animations>
        <State name="idle" duration="1" loop="true"><Curve path="Lid" property="y"><Key time="0" value="0"/><Key time="1" value="1"/></Curve></State>
        <State name="open" duration="0.5"><Curve path="Lid" property="scaleY"><Key time="0" value="1"/><Key time="0.5" value="0"/></Curve></State>
        <State name="shake" duration="0.5" next="idle"><Curve path="Lid" property="x"><Key time="0" value="0"/><Key time="0.5" value="2"/></Curve></State>
      </Animations>)",
                                            "box.anim"));
    std::vector<std::string> ended;
    std::vector<float> poseWhenTold;
    // The listener reads the lid's scale while it is being told, which shows whether the last key
    // was applied before the call.
    player.OnStateEnded.Add([&](const std::string& state) {
        ended.push_back(state);
        poseWhenTold.push_back(lid->LocalScale().y);
    });
    player.Play("idle");
    player.Advance(2.5f);
    EXPECT_TRUE(ended.empty()) << "a looping state never ends";
    player.Play("open");
    // The state lasts 0.5: the steps reach 0.3, 0.6 and 0.9, so only the second crosses the end
    // and the third must stay silent.
    player.Advance(0.3f);
    EXPECT_TRUE(ended.empty());
    player.Advance(0.3f);
    player.Advance(0.3f);
    ASSERT_EQ(ended, std::vector<std::string>{"open"}) << "told once, not on every frame after the end";
    EXPECT_NEAR(poseWhenTold.front(), 0.0f, 1e-5f) << "the last pose is taken before the end is told";
    player.Play("open");
    player.Advance(1.0f);
    EXPECT_EQ(ended.size(), 2u) << "played again, it ends again";
    // A state that moves on to the next ends too, and the next state, looping, does not.
    player.Play("shake");
    // The shake ends at 0.5 and hands over to the idle, which then loops for three more seconds
    // without adding to the list.
    player.Advance(0.6f);
    player.Advance(3.0f);
    EXPECT_EQ(ended, (std::vector<std::string>{"open", "open", "shake"}));
    EXPECT_EQ(player.CurrentState(), "idle");
}

}  // namespace
}  // namespace corvel::engine
