#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the battle's views with the application: the components that its scenes and the fighter
/// templates of the archives name. Call once per application.
void RegisterBattleViewTypes(engine::Application& app);

}  // namespace corvel
