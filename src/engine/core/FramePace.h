#pragma once

#include <chrono>
#include <cstdint>

#include "engine/core/SceneChanges.h"

namespace corvel::engine {

/// How soon the frame loop starts the next frame after this one started. Sixty frames a second while
/// anything that is drawn changes; after a frame that changed nothing drawn, thirty, until something does.
/// A still screen then wakes half as often, and what comes in while it is still (a press, a tick of a
/// countdown, a fade that begins) is seen at most two sixtieths of a second after it, as a frame that
/// runs late would show it. Only the loop on the real clock keeps this pace; the virtual clock keeps
/// its steps.
class FramePace {
public:
    static constexpr std::chrono::microseconds FRAME{16667};
    static constexpr std::chrono::microseconds STILL_FRAME{33333};

    /// At the start of each frame of the loop.
    void BeginFrame() { pictureAtStart = SceneChanges::PictureRevision(); }

    /// The most time from the start of the present frame to the start of the next: the sound device is
    /// kept that far ahead, and the loop waits no longer.
    std::chrono::microseconds NextFrameWithin() const {
        return SceneChanges::PictureRevision() == pictureAtStart ? STILL_FRAME : FRAME;
    }

private:
    std::uint64_t pictureAtStart = 0;
};

}  // namespace corvel::engine
