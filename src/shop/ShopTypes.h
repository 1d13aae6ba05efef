#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the shop with the application: the calendar in every root object. Call once per
/// application, after RegisterClientTypes.
void RegisterShopTypes(engine::Application& app);

}  // namespace corvel
