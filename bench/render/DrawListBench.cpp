#include <benchmark/benchmark.h>

#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace corvel::engine {
namespace {

constexpr int ITEMS = 1000;

/// A still screen's worth of items: quads from two textures at many sorting orders, some clipped.
void BuildScreen(DrawList& list, const std::shared_ptr<Texture>& atlas, const std::shared_ptr<Texture>& frame,
                 float moved) {
    list.Clear();
    for (int i = 0; i < ITEMS; ++i) {
        const float x = float(i % 40) * 32 + (i == 0 ? moved : 0);
        const float y = float(i / 40) * 28;
        const std::optional<Rect> clip =
            (i % 5 == 0) ? std::optional<Rect>(Rect{{0, 0}, {1280, 600}}) : std::nullopt;
        list.Begin({i % 3 == 0 ? frame : atlas, i % 7, 0, clip});
        list.AddRect({}, {{x, y}, {x + 30, y + 26}}, {{0, 0}, {0.25f, 0.25f}}, {1, 1, 1, 1});
    }
    list.Finish();
}

void UnchangedScreen(benchmark::State& state) {
    auto device = RenderDevice::Offscreen(1280, 720);
    auto atlas = Texture::Solid(256, 256, {1, 1, 1, 1});
    auto frame = Texture::Solid(64, 64, {0.5f, 0.4f, 0.3f, 1});
    DrawList list;
    BuildScreen(list, atlas, frame, 0);
    device->DrawFrame(list, {0, 0, 0, 1});
    const auto drawnBefore = device->Statistics().framesDrawn;
    for (auto _ : state) {
        BuildScreen(list, atlas, frame, 0);
        benchmark::DoNotOptimize(device->DrawFrame(list, {0, 0, 0, 1}));
    }
    state.counters["rasterised"] = double(device->Statistics().framesDrawn - drawnBefore);
    state.counters["skipped"] = double(device->Statistics().framesSkipped);
}
BENCHMARK(UnchangedScreen)->Unit(benchmark::kMicrosecond);

/// The same screen with one quad moving each frame, for comparison: everything is drawn again.
void ChangingScreen(benchmark::State& state) {
    auto device = RenderDevice::Offscreen(1280, 720);
    auto atlas = Texture::Solid(256, 256, {1, 1, 1, 1});
    auto frame = Texture::Solid(64, 64, {0.5f, 0.4f, 0.3f, 1});
    DrawList list;
    float moved = 0;
    const auto drawnBefore = device->Statistics().framesDrawn;
    for (auto _ : state) {
        BuildScreen(list, atlas, frame, moved += 1);
        benchmark::DoNotOptimize(device->DrawFrame(list, {0, 0, 0, 1}));
    }
    state.counters["rasterised"] = double(device->Statistics().framesDrawn - drawnBefore);
}
BENCHMARK(ChangingScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvel::engine
