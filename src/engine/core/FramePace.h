#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/SceneChanges.h"

namespace corvel::engine {

/// How soon the frame loop starts the next frame after this one started. Sixty frames a second while
/// anything that is drawn changes; after a frame that changed nothing drawn, thirty, until something does;
/// once the picture has stood still for a second of those, ten, where input can end the wait (see
/// WaitForInputUntil). A still screen then wakes a sixth as often; a press on it is seen in the frame that
/// follows it, and what comes in by itself (a tick of a countdown, a fade that a routine begins) at most a
/// tenth of a second after it. Where input cannot end the wait, a still screen keeps thirty frames a
/// second, and a press is seen at most two sixtieths of a second after it, as a frame that runs late would
/// show it. Only the loop on the real clock keeps this pace; the virtual clock keeps its steps.
class FramePace {
public:
    static constexpr std::chrono::microseconds FRAME{16667};
    static constexpr std::chrono::microseconds STILL_FRAME{33333};
    static constexpr std::chrono::microseconds QUIET_FRAME{100000};
    /// The still frames after which the screen counts as quiet: a second of them.
    static constexpr int STILL_FRAMES_BEFORE_QUIET = 30;

    /// At the start of each frame of the loop.
    void BeginFrame() {
        const auto revision = SceneChanges::PictureRevision();
        stillFrames = revision == pictureAtStart ? stillFrames + 1 : 0;
        pictureAtStart = revision;
    }

    /// The most time from the start of the present frame to the start of the next: the sound device is
    /// kept that far ahead, and the loop waits no longer.
    std::chrono::microseconds NextFrameWithin() const {
        if (SceneChanges::PictureRevision() != pictureAtStart) return FRAME;
        return inputWait && stillFrames >= STILL_FRAMES_BEFORE_QUIET ? QUIET_FRAME : STILL_FRAME;
    }

    /// How the loop waits for input between frames: until input may have come or the deadline passes,
    /// returning whether it waited. Set by the window that takes the input where it can be waited on, and
    /// cleared when the window goes.
    using InputWait = std::function<bool(std::chrono::steady_clock::time_point)>;
    void SetInputWait(InputWait wait) { inputWait = std::move(wait); }
    /// Waits for input, if something can tell when it comes, and returns whether it did.
    bool WaitForInputUntil(std::chrono::steady_clock::time_point deadline) const {
        return inputWait && inputWait(deadline);
    }

private:
    InputWait inputWait;
    std::uint64_t pictureAtStart = 0;
    /// The frames in a row before this one that changed nothing drawn.
    int stillFrames = 0;
};

}  // namespace corvel::engine
