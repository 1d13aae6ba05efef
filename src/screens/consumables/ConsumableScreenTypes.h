#pragma once

namespace corvel {

namespace engine {
class Application;
}

/// Registers the consumable windows of the player and of an instance's party, under their keys.
void RegisterConsumableScreenTypes(engine::Application& app);

}  // namespace corvel
