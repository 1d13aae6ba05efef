/*
 * Times a frame of a populated 3D scene in three ways: a full application step with everything
 * moving, the same step with nothing moving, and the gathering of the draw list alone. Each
 * benchmark builds its own world before the timed loop, and the world's constructor has already
 * run a few frames by then. The two that step the application check afterwards how many renderers
 * were drawn, and report an error if the number is off. Adding or removing a renderer in the world
 * therefore means changing those expected numbers too.
 */
#include <benchmark/benchmark.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Scene.h"

namespace corvel::engine {
namespace {

// Every attachment draws the region "part" of the atlas "Figures/Bench", which matches the sprite
// that BattleWorld registers as "Figures/Bench/part". Rename them together.
constexpr const char* FIGURE = R"(<Skeleton atlas="Figures/Bench">
  <Bone name="root"/> <Bone name="body" parent="root" y="0.5"/> <Bone name="head" parent="body" y="0.6"/>
  <Bone name="arm" parent="body" x="0.3" y="0.2"/> <Bone name="leg" parent="root" x="0.1"/>
  <Attachment bone="leg" region="part" width="0.2" height="0.5"/>
  <Attachment bone="body" region="part" width="0.6" height="0.7"/>
  <Attachment bone="arm" region="part" width="0.2" height="0.5"/>
  <Attachment bone="head" region="part" width="0.4" height="0.4"/>
  <Animation name="idle" duration="1"><Rotate bone="arm" time="0" angle="0"/><Rotate bone="arm" time="1" angle="30"/>
    <Translate bone="body" time="0.5" x="0" y="0.55"/></Animation>
</Skeleton>)";

constexpr float EFFECT_PARTICLES = 100;
constexpr float EFFECT_LIFETIME = 2;

/// A battle-sized world under a tilted perspective camera: a board of 80 tiles, 20 props and a backdrop
/// of sprites, five skeletal figures playing their idle, and two sorted effects of 100 particles each.
struct BattleWorld {
    Application app{Application::Options{{}, 1, true}};

    /// A still world holds its figures in their pose and throws no particles.
    explicit BattleWorld(bool still = false) {
        EventSystem::Of(app).GetInput().SetScreenSize({1280, 720});
        WorldRenderer::Of(app);
        Node& camera = app.CreateNode("Main Camera");
        camera.SetTag(std::string(CameraComponent::MAIN_CAMERA_TAG));
        // The x of 3.5 is the middle of columns 0 to 7. Turning +z by 45 degrees about x tips it
        // down as much as forward, so from y 7.5 it meets the ground at z -6.5 + 7.5 = 1, inside
        // the board. A camera that loses sight of a renderer fails the drawn counts below.
        camera.SetLocalPosition({3.5f, 7.5f, -6.5f});
        camera.SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
        camera.AddComponent<CameraComponent>().SetOrthographic(false);

        auto texture = Texture::Solid(64, 64, {1, 1, 1, 1}, "bench");
        auto sprite = Sprite::Whole(texture, 64);
        app.Resources().AddObject("Figures/Bench/part", sprite);
        const auto flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        for (int i = 0; i < 100; ++i) {
            Node& node = app.CreateNode("Sprite " + std::to_string(i));
            if (i < 80) {
                // The integer division i / 8 picks the row: tile 19 lies in column 3, row 2, at x
                // 3 and z 1.
                node.SetLocalPosition({float(i % 8), 0, float(i / 8) * 0.5f});
                node.SetLocalRotation(flat);
            } else {
                node.SetLocalPosition({float(i % 8), 0.5f, float(i % 5)});
            }
            auto& renderer = node.AddComponent<SpriteRenderer>();
            renderer.SetSprite(sprite);
            renderer.SetSortingOrder(i < 80 ? 0 : 2);
        }
        auto data = SkeletonData::Parse(FIGURE, "bench.skel");
        for (int i = 0; i < 5; ++i) {
            Node& node = app.CreateNode("Figure " + std::to_string(i));
            node.SetLocalPosition({1.5f * float(i), 0, 2});
            auto& figure = node.AddComponent<SkeletonAnimation>();
            figure.SetData(data);
            figure.State()->SetAnimation(0, "idle", true);
            figure.SetSortingOrder(3);
            if (still) figure.SetTimeScale(0);
        }
        // Without effects the still world has two renderers fewer, which is why its benchmark
        // expects 105 and not 107.
        for (int i = 0; i < (still ? 0 : 2); ++i) {
            Node& node = app.CreateNode("Effect " + std::to_string(i));
            node.SetLocalPosition({2.0f + 3 * float(i), 1, 2});
            node.AddComponent<SortingGroup>().SetSortingOrder(4);
            auto& effect = node.AddComponent<ParticleEmitter>();
            effect.SetSprite(sprite);
            // As many are born as die, so that each effect keeps its hundred however long the run: with
            // a lifetime and no births they would all be gone after so many frames.
            effect.SetLifetime(EFFECT_LIFETIME);
            // 100 particles / 2 seconds gives 50 births a second, or 100 over one lifetime.
            effect.SetRateOverTime(EFFECT_PARTICLES / EFFECT_LIFETIME);
            effect.SetSpeed(0.5f);
            effect.SetSpread(180);
            effect.Emit(int(EFFECT_PARTICLES));
            effect.Play();
        }
        // These frames keep first-time work out of the timing. The still benchmark relies on them,
        // since it takes its count of builds right after construction and accepts no further one.
        for (int i = 0; i < 3; ++i) app.Step(1.0 / 60);
    }
};

void BattleWorldFrame(benchmark::State& state) {
    BattleWorld world;
    for (auto _ : state) world.app.Step(1.0 / 60);
    state.counters["triangles"] = double(FrameRenderer::Of(world.app).Frame().TriangleCount());
    const auto drawn = WorldRenderer::Of(world.app).DrawnCount();
    state.counters["renderers"] = double(drawn);
    // 80 tiles + 20 props + 5 figures + 2 effects = 107. With fewer drawn, the time would be that
    // of a smaller scene.
    if (drawn != 107) state.SkipWithError("not every renderer was drawn");
}
BENCHMARK(BattleWorldFrame)->Unit(benchmark::kMicrosecond);

/// Nothing moves: every renderer draws the triangles that it built before, and builds none.
void StillBattleWorldFrame(benchmark::State& state) {
    BattleWorld world(true);
    // Sums the build counts of all renderers in the active scene, so one rebuild of a single
    // renderer during the loop is enough to change the total.
    auto builds = [&] {
        std::uint64_t total = 0;
        for (const auto& root : world.app.ActiveScene().Roots())
            for (const auto* renderer : root->GetComponentsInChildren<Renderer>())
                total += renderer->Builds();
        return total;
    };
    const auto before = builds();
    for (auto _ : state) world.app.Step(1.0 / 60);
    if (WorldRenderer::Of(world.app).DrawnCount() != 105) state.SkipWithError("not every renderer was drawn");
    if (builds() != before) state.SkipWithError("a still world built triangles");
}
BENCHMARK(StillBattleWorldFrame)->Unit(benchmark::kMicrosecond);

/// The world's share alone: gathering, culling, and building and sorting the list.
void BattleWorldCollect(benchmark::State& state) {
    BattleWorld world;
    auto& renderer = WorldRenderer::Of(world.app);
    DrawList list;
    // The application is not stepped here, so each pass collects the same world. The list is
    // shared by the passes and must be cleared first, or it would grow with each one.
    for (auto _ : state) {
        list.Clear();
        renderer.Collect(list, {1280, 720});
        list.Finish();
    }
}
BENCHMARK(BattleWorldCollect)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvel::engine
