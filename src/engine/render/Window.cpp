#include "engine/render/Window.h"

#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

// Last: the display server's header defines macros (None, Bool, Status) that would clash with names above.
#include <SDL_syswm.h>
#include <poll.h>

namespace corvel::engine {

namespace {
/// However quiet the connection, SDL is asked for events this often, for the work it times itself (a
/// focus change it holds back, a quit signal).
constexpr int ASK_ANYWAY_FRAMES = 15;
/// How long a new window waits to learn the frame that the window manager draws around it.
constexpr int FRAMES_TO_AWAIT_THE_FRAME = 180;

/// The usable area of each display (without panels and docks), the primary one first.
std::vector<ScreenRect> UsableAreas() {
    std::vector<ScreenRect> areas;
    for (int display = 0, count = SDL_GetNumVideoDisplays(); display < count; ++display) {
        SDL_Rect area;
        if (SDL_GetDisplayUsableBounds(display, &area) == 0 && area.w > 0 && area.h > 0)
            areas.push_back({area.x, area.y, area.w, area.h});
    }
    return areas;
}

void SetIcon(SDL_Window* window, const std::filesystem::path& file) {
    std::shared_ptr<Texture> picture;
    try {
        picture = Texture::LoadPng(file);
    } catch (const std::exception& error) {
        Log::Warning("The window has no icon: cannot read {}: {}", file.string(), error.what());
        return;
    }
    const auto pixels = picture->Pixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()),
                                                              picture->Width(), picture->Height(), 32,
                                                              picture->Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning("The window has no icon: {}", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

struct Window::Platform {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The display server's connection, where there is one.
    Display* display = nullptr;
    int connection = -1;
    int quietFrames = 0;
    // On a desktop: the shape kept to, and where the window stood when last not full screen.
    std::optional<WindowShape> shape;
    ScreenRect windowed;

    bool IsFullScreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

    /// Notes where the window stands while it is neither full screen nor maximised.
    void NoteWindowed() {
        if (SDL_GetWindowFlags(window) &
            (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
            return;
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.width, &windowed.height);
    }

    /// A window made too small, or narrower or wider than the layout allows, is given the nearest size
    /// that is not; full screen and maximised windows take the display's shape.
    void KeepWithinShape() {
        if (!shape || (SDL_GetWindowFlags(window) &
                       (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
            return;
        glm::ivec2 size;
        SDL_GetWindowSize(window, &size.x, &size.y);
        const auto allowed = shape->Allowed(size);
        if (allowed != size) SDL_SetWindowSize(window, allowed.x, allowed.y);
    }

    /// The frame that the window manager draws around the window is known only a little after it is
    /// shown: a window that was placed to fill a display is then made smaller by it, so that its title
    /// stays on the display. Asked at each frame's events until the frame is known, for a few seconds.
    bool awaitingFrame = false;
    int framesAwaitingFrame = 0;

    void MakeRoomForFrame() {
        if (!awaitingFrame) return;
        int top = 0, left = 0, bottom = 0, right = 0;
        const bool known = SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
                           top + left + bottom + right > 0;
        if (!known) {
            if (++framesAwaitingFrame > FRAMES_TO_AWAIT_THE_FRAME) awaitingFrame = false;
            return;
        }
        awaitingFrame = false;
        if (IsFullScreen()) return;
        auto areas = UsableAreas();
        for (auto& area : areas) {
            area.x += left;
            area.y += top;
            area.width -= left + right;
            area.height -= top + bottom;
        }
        const auto placed = PlaceWindow(areas, std::nullopt, *shape);
        SDL_SetWindowSize(window, placed.rect.width, placed.rect.height);
        SDL_SetWindowPosition(window, placed.rect.x, placed.rect.y);
        windowed = placed.rect;
    }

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

    /// Waits on the connection until it is readable or the deadline passes.
    bool WaitForEvents(std::chrono::steady_clock::time_point deadline) {
        if (connection < 0) return false;
        if (QLength(display) > 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
        pollfd ready{connection, POLLIN, 0};
        for (;;) {
            const auto left = deadline - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero()) return true;
            const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
            const timespec wait{static_cast<time_t>(seconds.count()),
                                static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
            const int result = ::ppoll(&ready, 1, &wait, nullptr);
            if (result != 0 && !(result < 0 && errno == EINTR)) return true;
        }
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
    ScreenRect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), options.width, options.height};
    const auto usable = UsableAreas();
    if (options.desktop) {
        const auto placed = PlaceWindow(usable, options.remembered, *options.desktop);
        place = placed.rect;
        if (placed.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    platform->window =
        SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (!platform->window) throw WindowError(fmt::format("cannot open a window: {}", SDL_GetError()));
    if (options.desktop) {
        platform->shape = options.desktop;
        platform->windowed = place;
        // No smaller than the display itself, where that is smaller still.
        const glm::ivec2 room = usable.empty() ? options.desktop->minimum
                                               : glm::ivec2(usable.front().width, usable.front().height);
        const auto minimum = glm::min(options.desktop->minimum, room);
        SDL_SetWindowMinimumSize(platform->window, minimum.x, minimum.y);
        platform->shape->minimum = minimum;
        // A window remembered at its place stands where it stood; only one placed afresh makes room.
        platform->awaitingFrame = !options.remembered;
    }
    if (!options.icon.empty()) SetIcon(platform->window, options.icon);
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

bool Window::IsFullScreen() const {
    return platform->IsFullScreen();
}

void Window::SetFullScreen(bool on) {
    if (on == IsFullScreen()) return;
    if (on) platform->NoteWindowed();
    if (SDL_SetWindowFullscreen(platform->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Cannot {} full screen: {}", on ? "go" : "leave", SDL_GetError());
        return;
    }
    if (!on && platform->shape) {
        // Back where it stood, which not every video driver remembers for a window that opened full screen.
        const auto& place = platform->windowed;
        SDL_SetWindowSize(platform->window, place.width, place.height);
        SDL_SetWindowPosition(platform->window, place.x, place.y);
    }
    device->Invalidate();
    OnResized.Raise(DrawableSize());
}

WindowPlacement Window::Placement() const {
    platform->NoteWindowed();
    return {platform->windowed, IsFullScreen()};
}

bool Window::CanWaitForEvents() const {
    return platform->connection >= 0;
}

bool Window::WaitForEvents(std::chrono::steady_clock::time_point deadline) {
    return platform->WaitForEvents(deadline);
}

bool Window::HandleEvents() {
    platform->MakeRoomForFrame();
    if (!platform->EventsMayWait()) return !closeRequested;
    platform->quietFrames = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closeRequested = true;
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    platform->KeepWithinShape();
                    platform->NoteWindowed();
                    device->Invalidate();
                    OnResized.Raise(DrawableSize());
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    platform->NoteWindowed();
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
