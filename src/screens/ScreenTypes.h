#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the components of every screen and window, and the windows that the battle board opens.
void RegisterScreenTypes(engine::Application& app);

}  // namespace corvel
