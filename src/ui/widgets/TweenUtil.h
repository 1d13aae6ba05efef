#pragma once

#include <functional>

#include "engine/async/Routine.h"

namespace corvel {

/// The linear tween behind button fades, toasts and slides.
class TweenUtil {
public:
    /// A routine, one step a frame, that reports progress from exactly 0 to exactly 1 without easing: each
    /// step reports elapsed / duration while elapsed ≤ duration, adding the scaled frame time after, and
    /// then reports 1 and ends. The duration must be above 0.
    static engine::Routine Tween(std::function<void(float)> lerpAction, float tweenDuration);
};

}  // namespace corvel
