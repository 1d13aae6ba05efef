#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the components of the map, town and instance screens.
void RegisterWorldScreenTypes(engine::Application& app);

}  // namespace corvel
