#pragma once

namespace corvel {

namespace engine {
class Application;
}

/// Registers the audio components for scene files and lets game scenes start the main theme.
void RegisterAudioTypes(engine::Application& app);

}  // namespace corvel
