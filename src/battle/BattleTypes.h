#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the battle engine with the application: its scene components, and the part of the start
/// bundle that says whether a battle was left unfinished. Call once per application, after
/// RegisterClientTypes.
void RegisterBattleTypes(engine::Application& app);

}  // namespace corvel
