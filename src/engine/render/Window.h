#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/render/WindowPlacement.h"

namespace corvel::engine {

class RenderDevice;

/// The canvas is landscape and this many units high at every window size; its width follows the aspect.
inline constexpr float CANVAS_HEIGHT = 720;

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The program's window and its renderer. It may be resized, and on a high-density display it draws at
/// the full pixel resolution: the window's size is in screen points, its drawable size in pixels. It also
/// runs with no display at all (the dummy video driver) and with the software renderer.
class Window {
public:
    struct Options {
        std::string title = "Corvel";
        int width = 1280;
        int height = 720;
        bool resizable = true;
        bool hidden = false;
        /// On a desktop: the window opens by PlaceWindow (at the remembered place, else as large as the
        /// display allows) instead of at width by height, and is kept within the shape when resized.
        std::optional<WindowShape> desktop{};
        std::optional<WindowPlacement> remembered{};
        /// A PNG picture for the window's icon; none leaves the system's.
        std::filesystem::path icon{};
    };

    explicit Window(Options options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// In screen points, as the pointer reports positions.
    glm::ivec2 Size() const;
    /// In pixels, as the renderer draws.
    glm::ivec2 DrawableSize() const;
    /// Pixels per screen point: 1 on an ordinary display, 2 on most high-density ones.
    float PixelDensity() const;
    /// Pixels per canvas unit: the drawable height over 720.
    float CanvasScale() const;
    /// The canvas in units: 720 high, as wide as the window's aspect makes it.
    glm::vec2 CanvasSize() const;

    void SetSize(int width, int height);
    void SetTitle(const std::string& title);

    /// Full screen is the desktop's: the whole display at its own resolution, without changing its mode.
    bool IsFullScreen() const;
    void SetFullScreen(bool on);
    /// Where the window stands when not full screen (as last seen so), and whether it is full screen.
    WindowPlacement Placement() const;

    RenderDevice& Device() { return *device; }

    /// Takes the window's pending events: resizing, exposure and a request to close are handled here; every
    /// event, those included, then goes to the raw handler (the input system reads its own from it).
    /// Returns false once closing was asked for.
    bool HandleEvents();
    /// Whether WaitForEvents can wait: where the display server's connection is known.
    bool CanWaitForEvents() const;
    /// Waits until an event may be waiting or the deadline passes, whichever comes first; returns at once
    /// when events are already held. False where the window cannot be waited on, without waiting.
    bool WaitForEvents(std::chrono::steady_clock::time_point deadline);
    bool CloseRequested() const { return closeRequested; }
    /// The handler gets the platform's event record, for engine sources that know its type.
    void SetRawEventHandler(std::function<void(const void*)> handler) { rawHandler = std::move(handler); }

    /// Raised with the new drawable size.
    Event<glm::ivec2> OnResized;

private:
    struct Platform;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<RenderDevice> device;
    std::function<void(const void*)> rawHandler;
    bool closeRequested = false;
};

}  // namespace corvel::engine
