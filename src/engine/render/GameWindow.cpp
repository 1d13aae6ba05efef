/*
 * Ties an SDL window to the application's frame. The constructor registers Translate for the
 * window's raw events, gives the window's device to the frame renderer and lets input end the
 * frame pacer's wait; the destructor takes the last two back. Poll handles the waiting events,
 * Translate turns them into pointer, key and text input, and Shutdown writes the window's
 * placement if a file was given.
 */
#include "engine/render/GameWindow.h"

#include <SDL.h>

#include "engine/core/FramePace.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/OwnerOnlyFile.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderDevice.h"

namespace corvel::engine {

namespace {

// SDL keycodes follow the keyboard layout, so Key::A is the key that types an a, wherever it sits.
// A key without an entry gives nothing and is not passed on as a key press; what it types still
// arrives as text.
std::optional<Key> NamedKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // The back key of a phone is the game's Escape.
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_KP_ENTER:
            return Key::KeypadEnter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_a:
            return Key::A;
        case SDLK_c:
            return Key::C;
        case SDLK_v:
            return Key::V;
        case SDLK_x:
            return Key::X;
        case SDLK_z:
            return Key::Z;
        case SDLK_BACKQUOTE:
            return Key::BackQuote;
        default:
            return std::nullopt;
    }
}

/// F11, or Alt with Enter, as on most desktops.
bool IsFullScreenToggle(const SDL_KeyboardEvent& key) {
    // F11 counts with any modifiers. Enter needs Alt alone, so Ctrl+Alt+Enter stays an ordinary
    // key press.
    const auto code = key.keysym.sym;
    return code == SDLK_F11 ||
           ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0 &&
            (key.keysym.mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_GUI)) == 0);
}

/// Touches are pointers from 1 up; the mouse is 0. Finger ids are large and arbitrary, so they are folded.
int TouchPointer(SDL_FingerID finger) {
    // Finger 1234 becomes pointer 1 + 234 = 235. The id is signed, and the cast keeps the
    // remainder from being negative: without it, id -1 would give 0, the mouse.
    return 1 + int(static_cast<std::uint64_t>(finger) % 1000);
}

}  // namespace

GameWindow& GameWindow::Open(Application& app, Window::Options options) {
    auto made = std::make_shared<GameWindow>(app, std::move(options));
    app.AddSystem(made);
    return *made;
}

GameWindow& GameWindow::OpenOnDesktop(Application& app, Window::Options options,
                                      const std::filesystem::path& placementFile) {
    // Replaces whatever placement the caller put in the options. A desktop shape from the caller
    // is kept, and a default one is filled in only where there is none.
    options.remembered = ReadPlacement(placementFile);
    if (!options.desktop) options.desktop = WindowShape{};
    auto made = std::make_shared<GameWindow>(app, std::move(options), placementFile);
    app.AddSystem(made);
    return *made;
}

std::optional<WindowPlacement> GameWindow::ReadPlacement(const std::filesystem::path& file) {
    try {
        // A missing result passes silently, while text that does not parse and a read that throws
        // each leave a warning. All three return no placement, so a bad file does not keep the
        // window from opening.
        const auto text = ReadSmallFile(file, 256);
        if (!text) return std::nullopt;
        if (auto placement = WindowPlacement::Parse(*text)) return placement;
        Log::Warning("The window's place in {} is damaged; the window opens as if for the first time",
                     file.string());
    } catch (const std::exception& error) {
        Log::Warning("Could not read the window's place: {}", error.what());
    }
    return std::nullopt;
}

GameWindow::GameWindow(Application& app, Window::Options options, std::filesystem::path placementFile)
    : app(app), window(std::move(options)), placementFile(std::move(placementFile)) {
    // The handler holds this, as does the input wait below, so the object must stay at one address
    // for as long as they are set.
    window.SetRawEventHandler([this](const void* event) { Translate(event); });
    FrameRenderer::Of(app).SetDevice(&window.Device());
    // Set at once, so that the input knows the size before the first resize event.
    EventSystem::Of(app).GetInput().SetScreenSize(window.DrawableSize());
    // SDL sends SDL_TEXTINPUT events only while text input is on, and Translate relies on them for
    // typed text.
    SDL_StartTextInput();
    // Input ends a still screen's wait for its next frame.
    if (window.CanWaitForEvents())
        app.Service<FramePace>().SetInputWait([this](std::chrono::steady_clock::time_point deadline) {
            return window.WaitForEvents(deadline);
        });
}

GameWindow::~GameWindow() {
    // Comes before the early return because the callback holds this and must not outlive the
    // window, even while the application closes.
    if (auto* pace = app.FindService<FramePace>()) pace->SetInputWait(nullptr);
    // While the application closes, its systems go in turn and none draws again.
    if (!app.IsPlaying()) return;
    // Another window may have given the renderer its own device since, and that one must stay.
    if (auto* renderer = app.System<FrameRenderer>(); renderer && renderer->Device() == &window.Device())
        renderer->SetDevice(nullptr);
}

void GameWindow::Poll() {
    if (!window.HandleEvents()) app.Quit();
}

void GameWindow::Shutdown() {
    SavePlacement();
}

void GameWindow::SavePlacement() {
    // A window made by Open has no file and keeps nothing.
    if (placementFile.empty()) return;
    try {
        WriteOwnerOnlyFile(placementFile, window.Placement().ToText());
    } catch (const std::exception& error) {
        // A failed write is only logged, so that it does not break off the shutdown.
        Log::Warning("Could not keep the window's place: {}", error.what());
    }
}

void GameWindow::Translate(const void* platformEvent) {
    const auto& event = *static_cast<const SDL_Event*>(platformEvent);
    Input& input = EventSystem::Of(app).GetInput();
    // Read anew for each event, so that positions after a resize are flipped with the new height.
    const glm::ivec2 pixels = window.DrawableSize();
    const float density = window.PixelDensity();
    // The system counts points from the top left; the game counts pixels from the bottom left.
    const auto fromPoints = [&](float x, float y) {
        // With a density of 2 and 1200 pixels of height, the point (100, 50) becomes (200, 1200 -
        // 100) = (200, 1100).
        return glm::vec2(x * density, float(pixels.y) - y * density);
    };
    // SDL gives finger positions as shares of the window, so the density plays no part: (0.25,
    // 0.25) in 800 by 600 pixels becomes (200, 450).
    const auto fromNormalised = [&](float x, float y) {
        return glm::vec2(x * float(pixels.x), float(pixels.y) - y * float(pixels.y));
    };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL can also report a touch as a mouse event. Those are skipped here and for the
            // buttons, or one finger would act as two pointers.
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input.MovePointer(0, fromPoints(float(event.motion.x), float(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.PressPointer(0, fromPoints(float(event.button.x), float(event.button.y)));
            } else {
                input.ReleasePointer(0, fromPoints(float(event.button.x), float(event.button.y)));
            }
            break;
        case SDL_MOUSEWHEEL: {
            // SDL reverses the sign of both amounts when the direction is flipped; this turns them
            // back.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.Scroll({flip * event.wheel.preciseX, flip * event.wheel.preciseY});
            break;
        }
        case SDL_FINGERDOWN:
            input.PressPointer(TouchPointer(event.tfinger.fingerId),
                               fromNormalised(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            input.MovePointer(TouchPointer(event.tfinger.fingerId),
                              fromNormalised(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            input.ReleasePointer(TouchPointer(event.tfinger.fingerId),
                                 fromNormalised(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_KEYDOWN:
            if (IsFullScreenToggle(event.key)) {
                // A held key repeats its event, which would switch the mode back and forth. The
                // break below also covers the repeats, so the Enter of Alt+Enter does not reach
                // the game as Key::Return.
                if (!event.key.repeat) window.SetFullScreen(!window.IsFullScreen());
                break;
            }
            // Repeats are passed on here, so a held Backspace or arrow key keeps pressing.
            if (auto key = NamedKey(event.key.keysym.sym))
                input.PressKey(*key, (event.key.keysym.mod & KMOD_CTRL) != 0);
            break;
        case SDL_TEXTINPUT:
            input.TypeText(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // SDL sends this event for changes by the program as well as by the player, so
                    // switching to full screen is covered too.
                    input.SetScreenSize(pixels);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The argument sets the flag and passes its new value in one step. The flag
                    // lets only a minimised window end the pause: SDL also reports a restore after
                    // maximising, which must not resume a game paused for another reason.
                    if (!minimised) app.SetPaused(minimised = true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (minimised) app.SetPaused(minimised = false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    app.SetFocused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    app.SetFocused(false);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace corvel::engine
