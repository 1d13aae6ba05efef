#include <gtest/gtest.h>

#include "ArtJourney.h"
#include "battle_view/effects/AbilityEffectFlow.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace corvel::testing {
namespace {

using EffectFlowJourney = ArtJourney;

TEST_F(EffectFlowJourney, AnEffectPlaysOnceAtEachPointInOrderAndIsGoneTwoSecondsLater) {
    std::vector<engine::Ref<engine::Node>> created;
    const std::vector<glm::vec3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 1}};
    const auto flow = AbilityEffectFlow::StartNewFlow(
        "fx_fire", points, 5, [&](engine::Node& copy) { created.emplace_back(&copy); });
    ASSERT_TRUE(
        driver.WaitUntil([&] { return !created.empty(); }, "the effect's art", GameDriver::LONG_WAIT));
    ASSERT_EQ(created.size(), 3u);
    for (std::size_t i = 0; i < created.size(); ++i) {
        EXPECT_EQ(created[i]->WorldPosition(), points[i]);
        EXPECT_EQ(created[i]->GetComponent<engine::SortingGroup>()->SortingOrder(), 7);
    }
    EXPECT_FALSE(flow->IsComplete());
    // Its sound, once for each point, a little apart.
    driver.Frames(12);  // A fifth of a second: all three have started, and none has ended yet.
    int sounding = 0;
    for (const auto* source : driver.App().FindObjectsOfType<engine::AudioSource>())
        sounding += source->Owner().Name().ends_with("AbilitySound") && source->Clip() && source->IsPlaying();
    EXPECT_EQ(sounding, 3);
    driver.Frames(60 * 2 - 2);  // Two seconds from the first copy's start.
    for (const auto& copy : created) EXPECT_EQ(copy.Get(), nullptr) << "each copy lasts two seconds";
    ASSERT_TRUE(driver.WaitUntil([&] { return flow->IsComplete(); }, "the flow's end"));

    // A flow killed while its art loads never shows it.
    int late = 0;
    const auto killed =
        AbilityEffectFlow::StartNewFlow("fx_frost", {{0, 0, 0}}, 0, [&](engine::Node&) { ++late; });
    driver.Frame();
    AbilityEffectFlow::ForceKillAll();
    EXPECT_TRUE(killed->IsComplete());
    driver.WaitUntilIdle("the art to load");
    EXPECT_EQ(late, 0);
}

}  // namespace
}  // namespace corvel::testing
