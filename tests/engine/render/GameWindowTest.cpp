#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "../platform/TemporaryFolder.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GameWindow.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace corvel::engine {
namespace {

struct PauseLog final : Component {
    std::vector<bool> paused;
    void OnApplicationPause(bool value) override { paused.push_back(value); }
};

class GameWindowTest : public ::testing::Test {
protected:
    GameWindowTest() {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    Application app{Application::Options{{}, 1, true}};
    Input& GetInput() { return EventSystem::Of(app).GetInput(); }
};

TEST_F(GameWindowTest, TurnsMouseTouchAndKeysIntoPixelsFromTheBottomLeft) {
    GameWindow& window = GameWindow::Open(app, {.width = 640, .height = 360, .hidden = true});
    EXPECT_EQ(FrameRenderer::Of(app).Device(), &window.GetWindow().Device());
    const glm::ivec2 pixels = window.GetWindow().DrawableSize();
    const float density = window.GetWindow().PixelDensity();

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 20;
    window.Translate(&press);
    SDL_Event synthesised = press;
    synthesised.button.which = SDL_TOUCH_MOUSEID;
    synthesised.button.x = 300;
    window.Translate(&synthesised);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    window.Translate(&finger);

    ASSERT_EQ(GetInput().Changes().size(), 2u) << "a touch's made-up mouse press is not a second pointer";
    EXPECT_EQ(GetInput().Changes()[0].position, glm::vec2(10 * density, float(pixels.y) - 20 * density));
    EXPECT_EQ(GetInput().Changes()[1].id, 8);
    EXPECT_EQ(GetInput().Changes()[1].position, glm::vec2(pixels.x * 0.5f, pixels.y * 0.75f));

    for (SDL_Keycode code : {SDLK_AC_BACK, SDLK_v, SDLK_F5}) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = code;
        key.key.keysym.mod = code == SDLK_v ? KMOD_LCTRL : KMOD_NONE;
        window.Translate(&key);
    }
    EXPECT_TRUE(GetInput().KeyDown(Key::Escape)) << "the phone's back key is Escape";
    EXPECT_TRUE(GetInput().ControlHeld(Key::V));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xC3\xA9t\xC3\xA9");
    window.Translate(&text);
    EXPECT_EQ(GetInput().TextTyped(), "\xC3\xA9t\xC3\xA9");
}

TEST_F(GameWindowTest, PausesWhileMinimisedAndQuitsWhenClosed) {
    GameWindow& window = GameWindow::Open(app, {.hidden = true});
    auto& log = app.CreateNode("Log").AddComponent<PauseLog>();
    for (auto kind : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = Uint8(kind);
        window.Translate(&event);
    }
    EXPECT_EQ(log.paused, (std::vector<bool>{true, false}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    app.Step();
    EXPECT_TRUE(app.IsQuitting());
}

SDL_Event KeyDown(SDL_Keycode code, Uint16 modifiers = KMOD_NONE) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = code;
    key.key.keysym.mod = modifiers;
    return key;
}

TEST(DesktopWindow, OpensInsideTheDisplayAndRemembersFullScreenBetweenRuns) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    testing::TemporaryFolder folder;
    const auto file = folder / "window";
    SDL_Rect usable{};
    {
        Application run{Application::Options{{}, 1, true}};
        GameWindow& window = GameWindow::OpenOnDesktop(run, {.hidden = true}, file);
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        const auto placement = window.GetWindow().Placement();
        EXPECT_FALSE(placement.fullScreen);
        EXPECT_EQ(placement.rect.width * 9, placement.rect.height * 16) << "the game's shape";
        EXPECT_TRUE(placement.rect.width == usable.w || placement.rect.height == usable.h)
            << "as large as fits";
        EXPECT_GE(placement.rect.x, usable.x);
        EXPECT_LE(placement.rect.x + placement.rect.width, usable.x + usable.w);

        const std::pair<SDL_Keycode, Uint16> toggles[] = {
            {SDLK_F11, KMOD_NONE}, {SDLK_RETURN, KMOD_LALT}, {SDLK_KP_ENTER, KMOD_RALT}};
        bool on = false;
        for (const auto& [code, modifiers] : toggles) {
            auto key = KeyDown(code, modifiers);
            window.Translate(&key);
            on = !on;
            EXPECT_EQ(window.GetWindow().IsFullScreen(), on) << SDL_GetKeyName(code);
        }
        auto plainEnter = KeyDown(SDLK_RETURN);
        window.Translate(&plainEnter);
        EXPECT_TRUE(window.GetWindow().IsFullScreen()) << "Enter alone is the game's";
        EXPECT_TRUE(EventSystem::Of(run).GetInput().KeyDown(Key::Return));
        EXPECT_EQ(window.GetWindow().Placement().rect, placement.rect) << "the place kept for leaving it";
    }
    const auto kept = GameWindow::ReadPlacement(file);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->fullScreen);
    {
        Application run{Application::Options{{}, 1, true}};
        GameWindow& window = GameWindow::OpenOnDesktop(run, {.hidden = true}, file);
        EXPECT_TRUE(window.GetWindow().IsFullScreen());
        window.GetWindow().SetFullScreen(false);
        EXPECT_EQ(window.GetWindow().Placement(), (WindowPlacement{kept->rect, false}));
    }
}

TEST(DesktopWindow, ADamagedPlacementFileOpensTheWindowAsIfForTheFirstTime) {
    testing::TemporaryFolder folder;
    const auto file = folder / "window";
    testing::WriteText(file, "12 34 wide\n");
    std::vector<std::string> warnings;
    ScopedLogSink sink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Warning) warnings.emplace_back(message);
    });
    EXPECT_EQ(GameWindow::ReadPlacement(file), std::nullopt);
    EXPECT_EQ(GameWindow::ReadPlacement(folder / "none"), std::nullopt);
    EXPECT_EQ(warnings.size(), 1u) << "a missing file is the first run, not a fault";
}

}  // namespace
}  // namespace corvel::engine
