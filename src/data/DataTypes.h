#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the game data model with the application: its components, and the enumerations that travel
/// by name in JSON. Call once per application, before any content is read.
void RegisterDataTypes(engine::Application& app);

}  // namespace corvel
