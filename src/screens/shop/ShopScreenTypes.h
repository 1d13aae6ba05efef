#pragma once

namespace corvel {

namespace engine {
class Application;
}

/// Registers the shop's price button and its purchase windows.
void RegisterShopScreenTypes(engine::Application& app);

}  // namespace corvel
