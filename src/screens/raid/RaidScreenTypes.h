#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the raid list, the loot tiers, and the raid's scene with its heads-up display.
void RegisterRaidScreenTypes(engine::Application& app);

}  // namespace corvel
