#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the character screens' components and the stat display tables that their scenes name.
void RegisterCharacterScreenTypes(engine::Application& app);

}  // namespace corvel
