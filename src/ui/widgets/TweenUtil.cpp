/*
 * Steps a callback once a frame through linear progress, as a coroutine.
 */
#include "ui/widgets/TweenUtil.h"

#include <stdexcept>

#include "engine/core/Application.h"

namespace corvel {

engine::Routine TweenUtil::Tween(std::function<void(float)> lerpAction, float tweenDuration) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(tweenDuration > 0)) throw std::invalid_argument("a tween needs a duration above 0");
    float elapsed = 0;
    while (elapsed <= tweenDuration) {
        lerpAction(elapsed / tweenDuration);
        elapsed += engine::Application::Current().Time().deltaTime;
        co_yield engine::NextFrame{};
    }
    lerpAction(1);
}

}  // namespace corvel
