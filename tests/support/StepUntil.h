#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/SceneChanges.h"

namespace corvel::testing {

/// How long a test of the game without a server waits at most, in real time, for what its frames bring: a
/// scene loaded, a window at its goal, a fade at its end. Generous, since the machine may be running other
/// builds beside the test.
inline constexpr std::chrono::seconds STEP_WAIT{10};

/// Steps the application's frames of the given seconds each, on its virtual clock, until the condition
/// holds. Once the real time given has passed it fails the test, naming what it waited for, and returns
/// false.
template <class Condition>
bool StepUntil(engine::Application& app, Condition&& condition, std::string_view what,
               std::chrono::duration<double> within = STEP_WAIT, double seconds = 1.0 / 60) {
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while (!condition()) {
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
        if (waited >= within) {
            ADD_FAILURE() << fmt::format("waited {:.1f} s ({} frames) for {}", waited.count(), frames, what);
            return false;
        }
        app.Step(seconds);
        ++frames;
    }
    return true;
}

/// Steps frames until a few in a row have drawn what the one before drew: what comes in, slides or fades
/// has done so.
inline bool StepUntilStill(engine::Application& app, std::string_view what,
                           std::chrono::duration<double> within = STEP_WAIT) {
    constexpr int FRAMES_UNCHANGED = 3;
    int still = 0;
    std::uint64_t last = engine::SceneChanges::PictureRevision();
    return StepUntil(
        app,
        [&] {
            const std::uint64_t now = engine::SceneChanges::PictureRevision();
            still = now == last ? still + 1 : 0;
            last = now;
            return still > FRAMES_UNCHANGED;
        },
        what, within);
}

}  // namespace corvel::testing
