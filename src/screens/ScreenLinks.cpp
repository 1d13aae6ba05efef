/*
 * Looks up the running app's shared set of window links and logs requests for windows not yet
 * available.
 */
#include "screens/ScreenLinks.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace corvel {

ScreenLinks& ScreenLinks::Current() {
    return engine::Application::Current().Service<ScreenLinks>();
}

void ScreenLinks::LogUnavailable(std::string_view window) {
    engine::Log::Info("The {} is not available yet.", window);
}

}  // namespace corvel
