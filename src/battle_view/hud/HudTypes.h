#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the battle HUD's controls and widgets for scene files.
void RegisterBattleHudTypes(engine::Application& app);

}  // namespace corvel
