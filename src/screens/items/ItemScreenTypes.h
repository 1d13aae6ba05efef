#pragma once

namespace corvel {

namespace engine {
class Application;
}

/// Registers the item info windows and the reward tile.
void RegisterItemScreenTypes(engine::Application& app);

}  // namespace corvel
