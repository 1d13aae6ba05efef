#pragma once

namespace corvel {

namespace engine {
class Application;
}

/// Registers the windows through which the player acts on other players met in chat: the player options,
/// the friend requests, the ignore and mute lists, another player's profile and the raid leaderboard.
void RegisterChatPlayerScreenTypes(engine::Application& app);

}  // namespace corvel
