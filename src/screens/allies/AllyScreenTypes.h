#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the ally windows' components and opens the roster and an ally's info window by their keys.
void RegisterAllyScreenTypes(engine::Application& app);

}  // namespace corvel
