#pragma once

#include <memory>

#include "engine/core/Application.h"
#include "engine/render/Window.h"

namespace corvel::engine {

class Input;

/// The window that a player sees, run as part of the frame: it takes the system's events at the start of
/// each frame and turns them into the frame's input (the mouse and touches as pointers in pixels from the
/// bottom left, the wheel, named keys, typed text), draws the frame's list through its renderer, pauses
/// the game while minimised, and ends the run when it is closed.
class GameWindow final : public FrameSystem {
public:
    /// Opens the window and makes it the application's picture.
    static GameWindow& Open(Application& app, Window::Options options);

    GameWindow(Application& app, Window::Options options);
    ~GameWindow() override;

    Window& GetWindow() { return window; }

    void Poll() override;

    /// Turns one system event into input; public so that tests can hand events in directly.
    void Translate(const void* platformEvent);

private:
    Application& app;
    Window window;
    bool minimised = false;
};

}  // namespace corvel::engine
