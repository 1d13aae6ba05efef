#pragma once

namespace corvel::engine {

class Application;

/// Registers the engine's own component types and resource loaders.
void RegisterEngineTypes(Application& app);

}  // namespace corvel::engine
