#pragma once

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Registers the components of the avatar figures for scene files and templates.
void RegisterAvatarTypes(engine::Application& app);

}  // namespace corvel
