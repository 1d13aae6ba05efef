#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace corvel::engine::testing {

/// Steps the scheduler's two frame points on a clock that the test advances.
struct FakeFrames {
    Clocks clocks;
    Scheduler scheduler{clocks};

    /// Starts a frame: the clocks advance by the delta, scaled time by the time scale.
    void Begin(double delta = 0.1) {
        ++clocks.frame;
        clocks.deltaTime = static_cast<float>(delta * clocks.timeScale);
        clocks.scaledTime += delta * clocks.timeScale;
        clocks.unscaledTime += delta;
        clocks.realTime += delta;
    }
    /// A whole frame: begin, routine point, end of frame.
    void Frame(double delta = 0.1) {
        Begin(delta);
        scheduler.RunRoutines();
        scheduler.RunEndOfFrame();
    }
    /// Exactly so many frames: what these tests check is the frame in which a routine or task goes on.
    void Frames(int count, double delta = 0.1) {
        for (int i = 0; i < count; ++i) Frame(delta);
    }
};

/// A shared-owned object that a test can mark destroyed, as the scene does.
class TestObject : public Object {
public:
    void MarkGone() { MarkDestroyed(); }
    int touched = 0;
};

/// Counts live instances; put one in a coroutine frame to see when the frame is destroyed.
struct FrameProbe {
    explicit FrameProbe(int& live) : live(&live) { ++live; }
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;
    ~FrameProbe() { --*live; }
    int* live;
};

/// Collects error lines written to the log while it lives.
struct LoggedErrors {
    std::vector<std::string> lines;
    ScopedLogSink sink{[this](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) lines.emplace_back(message);
    }};
};

}  // namespace corvel::engine::testing
