#pragma once

namespace corvel {

namespace engine {
class Application;
}

/// Registers the framework's component types for scene files.
void RegisterUITypes(engine::Application& app);

}  // namespace corvel
