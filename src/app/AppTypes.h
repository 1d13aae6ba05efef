#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the start-up objects and the screens of the start-up with the application.
void RegisterAppTypes(engine::Application& app);

}  // namespace corvel
