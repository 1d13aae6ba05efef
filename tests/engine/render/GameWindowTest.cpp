#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
}  // namespace corvel::engine
