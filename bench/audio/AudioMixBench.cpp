#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "BuildPaths.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"

namespace corvel::engine {
namespace {

/// A frame of a still town's sound: the town's music loop, streamed from its file, mixed for a 60 Hz frame
/// and handed to the sound device where one opens (SDL_AUDIODRIVER=dummy gives one that plays nowhere).
void BM_MixAFrameOfTheTownsMusic(benchmark::State& state) {
    const auto path = std::filesystem::path(corvel::build::BUILT_PACKAGE) / "Halvessa_theme_1_Loop.wav";
    Application app{Application::Options{{}, 1, true}};
    auto clip = AudioClip::LoadWav(path);
    if (!clip->IsStreamed()) state.SkipWithError("the town's music is no longer streamed");
    std::vector<float> mix;
    AudioSystem::Of(app).SetCapture(&mix);  // Mixed even where no device opens.
    auto& music = app.CreateNode("Music").AddComponent<AudioSource>();
    music.SetClip(clip);
    music.SetLoop(true);
    music.Play();
    for (auto _ : state) {
        app.Step(1.0 / 60);
        mix.clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MixAFrameOfTheTownsMusic)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvel::engine
