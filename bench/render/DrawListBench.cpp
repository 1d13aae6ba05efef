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

/// The loading screen's picture fading over a whole 1280x720 screen, scaled a little past its edges, as each
/// frame of a fade draws it; with the argument 0 through the software renderer's general triangle path.
void FadingCover(benchmark::State& state) {
    auto device = RenderDevice::Offscreen(1280, 720);
    device->SetSpanPath(state.range(0) != 0);
    auto cover = Texture::Solid(1604, 722, {0.3f, 0.25f, 0.4f, 1});
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        list.Clear();
        list.Begin({cover});
        const float alpha = float(1 + frame++ % 250) / 256;
        list.AddRect({}, {{-1.6f, -0.9f}, {1281.6f, 720.9f}}, {{0, 0}, {1, 1}}, {1, 1, 1, alpha});
        list.Finish();
        benchmark::DoNotOptimize(device->DrawFrame(list, {0, 0, 0, 1}));
    }
    state.counters["spans"] = double(device->Statistics().batchesAsSpans);
}
BENCHMARK(FadingCover)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvel::engine
