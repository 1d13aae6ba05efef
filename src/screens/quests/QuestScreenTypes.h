#pragma once

namespace corvel {

namespace engine {
class Application;
}

/// Registers the quest log, the quest loot window and the level-up window, with their openers.
void RegisterQuestScreenTypes(engine::Application& app);

}  // namespace corvel
