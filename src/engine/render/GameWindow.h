#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/render/Window.h"

namespace corvel::engine {

class Input;

/// The window that a player sees, run as part of the frame: it takes the system's events at the start of
/// each frame and turns them into the frame's input (the mouse and touches as pointers in pixels from the
/// bottom left, the wheel, named keys, typed text), draws the frame's list through its renderer, pauses
/// the game while minimised, and ends the run when it is closed. F11 and Alt+Enter switch full screen on
/// and off.
class GameWindow final : public FrameSystem {
public:
    /// Opens the window and makes it the application's picture.
    static GameWindow& Open(Application& app, Window::Options options);
    /// Opens the window of a desktop player: where the placement file says it stood at the end of the last
    /// run, else as large as the display allows; the file is written again when the run ends.
    static GameWindow& OpenOnDesktop(Application& app, Window::Options options,
                                     const std::filesystem::path& placementFile);

    GameWindow(Application& app, Window::Options options, std::filesystem::path placementFile = {});
    ~GameWindow() override;

    Window& GetWindow() { return window; }

    void Poll() override;
    void Shutdown() override;

    /// The placement kept in the file, if it holds a sound one.
    static std::optional<WindowPlacement> ReadPlacement(const std::filesystem::path& file);

    /// Turns one system event into input; public so that tests can hand events in directly.
    void Translate(const void* platformEvent);

private:
    void SavePlacement();

    Application& app;
    Window window;
    std::filesystem::path placementFile;
    bool minimised = false;
};

}  // namespace corvel::engine
