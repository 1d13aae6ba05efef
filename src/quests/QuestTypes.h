#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the quests with the application: the quest controller, the conversation state and the
/// quest sink in every root object, and the start-bundle parts read by the tutorial. Call once per
/// application, after RegisterClientTypes.
void RegisterQuestTypes(engine::Application& app);

}  // namespace corvel
