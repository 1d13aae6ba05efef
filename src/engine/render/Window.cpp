#include "engine/render/Window.h"

#include <SDL.h>

#include <fmt/format.h>

#include "engine/render/RenderDevice.h"

// Last: the display server's header defines macros (None, Bool, Status) that would clash with names above.
#include <SDL_syswm.h>
#include <poll.h>

namespace corvel::engine {

namespace {
/// However quiet the connection, SDL is asked for events this often, for the work it times itself (a
/// focus change it holds back, a quit signal).
constexpr int ASK_ANYWAY_FRAMES = 15;
}  // namespace

struct Window::Platform {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The display server's connection, where there is one.
    Display* display = nullptr;
    int connection = -1;
    int quietFrames = 0;

    void FindConnection() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
            return;
        display = info.info.x11.display;
        connection = ConnectionNumber(display);
    }

    /// Whether events may be waiting. Asking SDL costs calls into the display server's library and a read
    /// of its connection every frame, which a still screen can do without: so the connection is looked at
    /// first, without waiting, and what the library or SDL already holds counts too. Input is thus read in
    /// the same frame as before.
    bool EventsMayWait() {
        if (connection < 0 || ++quietFrames >= ASK_ANYWAY_FRAMES || QLength(display) > 0 ||
            SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            return true;
        pollfd ready{connection, POLLIN, 0};
        return ::poll(&ready, 1, 0) != 0;  // Readable, closed or failing: SDL finds out which.
    }

    ~Platform() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window::Window(Options options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw WindowError(fmt::format("cannot start the video system: {}", SDL_GetError()));
    }
    platform = std::make_unique<Platform>();
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    platform->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (!platform->window) throw WindowError(fmt::format("cannot open a window: {}", SDL_GetError()));
    // The renderer named by SDL_RENDER_DRIVER, else the best there is, else software.
    platform->renderer = SDL_CreateRenderer(platform->window, -1, 0);
    if (!platform->renderer)
        platform->renderer = SDL_CreateRenderer(platform->window, -1, SDL_RENDERER_SOFTWARE);
    if (!platform->renderer) throw WindowError(fmt::format("cannot make a renderer: {}", SDL_GetError()));
    device = RenderDevice::ForWindowRenderer(platform->renderer);
    platform->FindConnection();
}

Window::~Window() {
    device.reset();  // Its textures belong to the renderer.
    platform.reset();
}

glm::ivec2 Window::Size() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(platform->window, &width, &height);
    return {width, height};
}

glm::ivec2 Window::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(platform->renderer, &width, &height);
    return {width, height};
}

float Window::PixelDensity() const {
    const auto points = Size();
    return points.y > 0 ? float(DrawableSize().y) / float(points.y) : 1.0f;
}

float Window::CanvasScale() const {
    const auto pixels = DrawableSize();
    return pixels.y > 0 ? float(pixels.y) / CANVAS_HEIGHT : 1.0f;
}

glm::vec2 Window::CanvasSize() const {
    const auto pixels = DrawableSize();
    if (pixels.y <= 0) return {CANVAS_HEIGHT, CANVAS_HEIGHT};
    return {CANVAS_HEIGHT * float(pixels.x) / float(pixels.y), CANVAS_HEIGHT};
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(platform->window, width, height);
    device->Invalidate();
    OnResized.Raise(DrawableSize());
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(platform->window, title.c_str());
}

bool Window::HandleEvents() {
    if (!platform->EventsMayWait()) return !closeRequested;
    platform->quietFrames = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closeRequested = true;
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    device->Invalidate();
                    OnResized.Raise(DrawableSize());
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    device->Invalidate();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested = true;
                    break;
                default:
                    break;
            }
        }
        if (rawHandler) rawHandler(&event);
    }
    return !closeRequested;
}

}  // namespace corvel::engine
