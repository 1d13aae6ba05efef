#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the client core with the application: the parts of the start bundle that it reads with
/// requests of its own. Call once per application, after RegisterDataTypes.
void RegisterClientTypes(engine::Application& app);

}  // namespace corvel
