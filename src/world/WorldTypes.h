#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the world with the application: the part of the start bundle that it reads with a request
/// of its own. Call once per application, after RegisterClientTypes.
void RegisterWorldTypes(engine::Application& app);

}  // namespace corvel
