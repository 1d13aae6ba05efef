#pragma once

namespace corvel {

namespace engine {
class Application;
}

/// Registers the chat's lists, tiles and send box, and its windows.
void RegisterChatScreenTypes(engine::Application& app);

}  // namespace corvel
