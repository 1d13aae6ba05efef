#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// The NPC window, the dialogue window and their parts, and the NPC window under its key.
void RegisterNPCScreenTypes(engine::Application& app);

}  // namespace corvel
