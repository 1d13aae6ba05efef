#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEmitter.h"

namespace corvel::engine {
namespace {

using Lines = WorldFixture;
using Particles = WorldFixture;

TEST_F(Lines, ABandThroughThePointsMeetsInAMitreAtABend) {
    auto& line = app.CreateNode("Path").AddComponent<LineRenderer>();
    line.SetWidth(0.2f);
    line.SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    line.SetColor({0, 1, 0, 1});
    Frame();
    const auto& vertices = Picture().SortedVertices();
    ASSERT_EQ(vertices.size(), 12u) << "a quad for each segment";
    EXPECT_EQ(vertices[0].position, glm::vec2(640, 350)) << "the start, half the width below";
    EXPECT_EQ(vertices[1].position, glm::vec2(640, 370));
    // The outer corner of the bend lies at (1.1, -0.1) and the inner at (0.9, 0.1), shared by both quads.
    EXPECT_NEAR(vertices[5].position.x, 750, 1e-3f);
    EXPECT_NEAR(vertices[5].position.y, 350, 1e-3f);
    EXPECT_NEAR(vertices[2].position.x, 730, 1e-3f);
    EXPECT_NEAR(vertices[2].position.y, 370, 1e-3f);
    EXPECT_EQ(vertices[2].uv.x, 0.5f) << "the texture runs once along the whole length";
    EXPECT_EQ(vertices[0].color, (Color{0, 1, 0, 1}));
}

TEST_F(Lines, PointsAreSetByIndexAndLocalLinesFollowTheirNode) {
    Node& node = app.CreateNode("Shadow");
    node.SetLocalPosition({1, 1, 0});
    auto& line = node.AddComponent<LineRenderer>();
    line.SetUseWorldSpace(false);
    line.SetPositionCount(2);
    line.SetPosition(1, {1, 0, 0.1f});
    EXPECT_THROW(line.SetPosition(2, {}), std::out_of_range);
    Frame();
    const auto& vertices = Picture().SortedVertices();
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_EQ(vertices[0].position, glm::vec2(740, 455));
    line.SetPositionCount(1);
    Frame();
    EXPECT_EQ(Picture().TriangleCount(), 0u) << "one point draws nothing";
}

class Effects : public Particles {
protected:
    ParticleEmitter& Emitter(bool loop = true) {
        Node& node = app.CreateNode("Sparks");
        auto& emitter = node.AddComponent<ParticleEmitter>();  // Playing from its wake, with its defaults.
        emitter.Stop();
        emitter.Clear();
        emitter.SetRateOverTime(0);
        emitter.SetLooping(loop);
        emitter.SetDuration(1);
        emitter.SetLifetime(0.5f);
        emitter.SetSpread(0);
        return emitter;
    }
};

TEST_F(Effects, BurstsAndRatesThrowParticlesThatLiveTheirLifetime) {
    auto& emitter = Emitter();
    emitter.SetBursts({{0, 5}, {0.5f, 2}});
    emitter.SetRateOverTime(10);
    emitter.Play();
    EXPECT_EQ(emitter.ParticleCount(), 5u) << "the burst at the start goes out at once";
    emitter.Simulate(0.25f);
    EXPECT_EQ(emitter.ParticleCount(), 7u) << "two and a half earned by the rate";
    emitter.Simulate(0.3f);
    EXPECT_EQ(emitter.ParticleCount(), 2u + 3u + 2u)
        << "the first five died; three more and the second burst";
    EXPECT_NEAR(emitter.Time(), 0.55f, 1e-5f);
    emitter.Simulate(0.5f);
    EXPECT_NEAR(emitter.Time(), 0.05f, 1e-5f) << "a looping emitter starts its cycle again";
    EXPECT_TRUE(emitter.IsPlaying());
}

TEST_F(Effects, AOneShotEmitterStopsAtTheEndOfItsDuration) {
    auto& emitter = Emitter(false);
    emitter.SetRateOverTime(4);
    emitter.Play();
    emitter.Simulate(0.6f);
    emitter.Simulate(0.6f);
    EXPECT_FALSE(emitter.IsPlaying());
    EXPECT_EQ(emitter.ParticleCount(), 2u) << "those thrown in the last half second";
    emitter.Simulate(1);
    EXPECT_EQ(emitter.ParticleCount(), 0u);
}

TEST_F(Effects, TheRateOverDistanceFollowsTheMovingNode) {
    auto& emitter = Emitter();
    emitter.SetRateOverDistance(AnimationCurve::Constant(3));
    emitter.Play();
    emitter.Simulate(0.01f);
    emitter.Owner().SetLocalPosition({2, 0, 0});
    emitter.Simulate(0.01f);
    EXPECT_EQ(emitter.ParticleCount(), 6u);
    EXPECT_EQ(emitter.RateOverDistance().Evaluate(0.5f), 3);
}

TEST_F(Effects, ParticlesFallChangeColourAndSizeAndFaceTheCamera) {
    auto& emitter = Emitter();
    emitter.SetSpeed(2);
    emitter.SetGravity({0, -4, 0});
    emitter.SetColors({1, 1, 1, 1}, {1, 0, 0, 0});
    emitter.SetSizes(0.2f, 0.4f);
    emitter.Emit(1);
    emitter.Simulate(0.25f);
    const auto& particle = emitter.Particles().at(0);
    EXPECT_NEAR(particle.velocity.y, 1, 1e-5f) << "thrown up at 2, slowed by gravity";
    EXPECT_NEAR(particle.position.y, 0.25f, 1e-5f);
    Frame();  // The frame moves it on by a sixtieth, to a little past half its life.
    const float life = (0.25f + 1 / 60.0f) / 0.5f;
    const auto& vertices = Picture().SortedVertices();
    ASSERT_EQ(vertices.size(), 6u);
    const glm::vec2 size = vertices[2].position - vertices[0].position;
    EXPECT_NEAR(size.x, 100 * (0.2f + 0.2f * life), 0.01f);
    EXPECT_NEAR(size.y, size.x, 0.01f) << "square on the screen";
    EXPECT_NEAR(vertices[0].color.g, 1 - life, 1e-4f);
}

TEST_F(Effects, EmittingStopsAtTheMaximumAndASeedRepeatsTheSpray) {
    auto positions = [this](std::uint64_t seed) {
        app.Rng().Seed(seed);
        auto& emitter = Emitter();
        emitter.SetSpread(60);
        emitter.Emit(3);
        emitter.Simulate(0.1f);
        std::vector<float> xs;
        for (const auto& particle : emitter.Particles()) xs.push_back(particle.position.x);
        return xs;
    };
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
    Node& capped = Load(R"(<Scene><Node name="Capped">
        <ParticleEmitter maxParticles="4" playOnAwake="false" rateOverTime="0"/>
    </Node></Scene>)");
    auto* loaded = capped.GetComponent<ParticleEmitter>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->IsPlaying());
    loaded->Emit(6);
    EXPECT_EQ(loaded->ParticleCount(), 4u);
}

}  // namespace
}  // namespace corvel::engine
