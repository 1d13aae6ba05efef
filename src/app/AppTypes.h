#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the start-up objects with the application.
void RegisterAppTypes(engine::Application& app);

}  // namespace corvel
