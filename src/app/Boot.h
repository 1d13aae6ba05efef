#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace corvel::engine {
class Application;
}

namespace corvel {

/// What the command line may change about a run of the game.
struct BootOptions {
    /// A file that replaces the packaged app configuration.
    std::optional<std::filesystem::path> config;
    /// The one folder for preferences, the secret file, downloads and the log; the XDG folders when unset.
    std::optional<std::filesystem::path> dataDir;
    /// The platform to run as, by name or number; Android when unset.
    std::optional<std::string> platform;
    /// Logs each scene load with its time.
    bool verbose = false;
};

/// Registers the types of every folder above the engine with the application.
void RegisterGameTypes(engine::Application& app);

/// Makes the application the game: the device services, the types of every folder, the views that the
/// rules show through, the archive downloads, and the "Startup" scene, which runs the log-in. The
/// engine's types, the UI system and a renderer are the caller's. Throws std::runtime_error when an
/// option cannot be used.
void Boot(engine::Application& app, const BootOptions& options);

}  // namespace corvel
