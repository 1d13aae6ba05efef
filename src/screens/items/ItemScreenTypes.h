#pragma once

namespace corvel {

namespace engine {
class Application;
}

/// Registers the item tiles and lists, the item info windows and the items received window.
void RegisterItemScreenTypes(engine::Application& app);

}  // namespace corvel
