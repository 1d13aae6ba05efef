#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "app/Boot.h"
#include "engine/EngineTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UISystem.h"
#include "support/StepUntil.h"
#include "ui/UIManager.h"
#include "ui/UITypes.h"
#include "ui/assets/AbstractUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/theme/Theme.h"

namespace corvel::testing {

/// The package as the game reads it: the scene files and theme of the source tree, and the pictures
/// and sounds that the build draws beside the test program.
inline std::vector<std::filesystem::path> PackageRoots() {
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    const auto sourceRoot = source ? std::filesystem::path(source) : std::filesystem::current_path();
    const auto program = std::filesystem::read_symlink("/proc/self/exe");
    return {sourceRoot / "package", program.parent_path().parent_path() / "package"};
}

/// An application on a virtual clock that reads the real package, on a screen of a given size, with a
/// pointer, and a log that records every error and warning so that a test can fail on any.
class PackageTest : public ::testing::Test {
protected:
    explicit PackageTest(glm::ivec2 screen = {1280, 720}, std::vector<std::filesystem::path> extraRoots = {})
        : app(engine::Application::Options{WithRoots(std::move(extraRoots)), 11, true}) {
        engine::RegisterEngineTypes(app);
        // The package holds every folder's scenes and templates, so every folder's types are needed.
        RegisterGameTypes(app);
        Theme::Apply(app);
        Input().SetScreenSize(screen);
        engine::UISystem::Of(app);
    }

    engine::Input& Input() { return engine::EventSystem::Of(app).GetInput(); }

    /// Loads the nodes of a scene file's text into the active scene; returns the first root.
    engine::Node& Load(std::string_view xml) {
        auto roots = engine::SceneLoader(app.Resources()).LoadSceneText(xml, "test.xml");
        for (auto& root : roots) app.ActiveScene().AddRoot(root);
        return *roots.front();
    }

    /// One frame of a sixtieth of a second.
    void Frame() { app.Step(1.0 / 60); }
    /// Exactly so many frames, for a test whose point is a number of frames; to wait for something, wait
    /// for it.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    /// Steps frames until a few in a row have drawn what the one before drew, for at most the real time
    /// given: what comes in or fades has done so.
    bool WaitUntilStill(std::string_view what, std::chrono::duration<double> within = STEP_WAIT) {
        return StepUntilStill(app, what, within);
    }
    /// Steps frames until one lays nothing out: what was built, and the rows made a few a frame, have their
    /// places.
    bool WaitUntilLaidOut(std::string_view what, std::chrono::duration<double> within = STEP_WAIT) {
        auto& layouts = engine::UISystem::Of(app).Layouts();
        std::uint64_t before = layouts.RebuildCount();
        bool first = true;
        return WaitUntil(
            [&] {
                const bool settled =
                    !first && layouts.RebuildCount() == before && layouts.PendingCount() == 0;
                before = layouts.RebuildCount();
                first = false;
                return settled;
            },
            what, within);
    }
    /// Steps frames until the condition holds, for at most the real time given.
    template <class Condition>
    bool WaitUntil(Condition condition, std::string_view what,
                   std::chrono::duration<double> within = STEP_WAIT) {
        return StepUntil(app, condition, what, within);
    }

    /// The screen point at the middle of a node's rectangle (an overlay canvas's world is the screen).
    static glm::vec2 CentreOf(const engine::Node& node) {
        const auto corners = node.Rect()->GetWorldCorners();
        return (glm::vec2(corners.bottomLeft) + glm::vec2(corners.topRight)) * 0.5f;
    }

    void Click(const engine::Node& node) {
        const auto at = CentreOf(node);
        Input().PressPointer(0, at);
        Frame();
        Input().ReleasePointer(0, at);
        Frame();
    }

    /// Steps frames until the UI has a screen up and the loading screen has gone, for windows to open on.
    void WaitForScene() {
        WaitUntil([] { return UIManager::Instance()->CurrentScene() != nullptr; }, "a screen");
        WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the loading screen to go");
    }

    /// How far OpenedWindow waits: until the window stands still, or, for one that never does (light that
    /// drifts), until it is laid out with all its rows.
    enum class Opened { Still, LaidOut };

    /// The node of the first window whose root is a Root, once it is ready and has come in; null when none
    /// opens.
    template <class Root>
    engine::Node* OpenedWindow(Opened until = Opened::Still) {
        Root* root = nullptr;
        const auto ready = [&] {
            if (!(root = app.FindObjectOfType<Root>())) return false;
            // A window takes presses once its asset has walked all the way to Ready.
            if constexpr (std::is_base_of_v<IUIAssetRoot, Root>) {
                const auto* steps = dynamic_cast<const AbstractUIAsset*>(root->Asset().get());
                return !steps || steps->CurrentState() == UIAssetState::Ready;
            }
            return true;
        };
        if (!WaitUntil(ready, "the window")) return nullptr;
        if (until == Opened::Still)
            WaitUntilStill("the window's way in");
        else
            WaitUntilLaidOut("the window's rows");
        return &root->Owner();
    }

    /// Draws the last frame and saves it as build/screens/ui/<name>-WxH.png, to be looked at.
    void Snapshot(const std::string& name) {
        const auto screen = Input().ScreenSize();
        auto device = engine::RenderDevice::Offscreen(screen.x, screen.y);
        device->DrawFrame(engine::FrameRenderer::Of(app).Frame(), {0.09f, 0.075f, 0.12f, 1});
        const auto folder = PackageRoots().back().parent_path().parent_path() / "screens" / "ui";
        std::filesystem::create_directories(folder);
        auto picture = device->CaptureFrame();
        // What a window shows is opaque; the render target keeps the coverage of the last layers instead.
        std::vector<std::uint8_t> pixels(picture->Pixels().begin(), picture->Pixels().end());
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        picture->SetPixels(std::move(pixels));
        picture->SavePng(folder / fmt::format("{}-{}x{}.png", name, screen.x, screen.y));
    }

    std::vector<std::string> problems;

private:
    static std::vector<std::filesystem::path> WithRoots(std::vector<std::filesystem::path> extra) {
        auto roots = PackageRoots();
        roots.insert(roots.end(), extra.begin(), extra.end());
        return roots;
    }

public:
private:
    engine::ScopedLogSink sink{[this](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error || level == engine::LogLevel::Warning)
            problems.emplace_back(message);
    }};

protected:
    engine::Application app;
};

/// The screen shapes that a look is checked at: 4:3, 16:9 and 20:9, each at least 720 pixels high.
inline std::vector<glm::ivec2> ScreenShapes() {
    return {{960, 720}, {1280, 720}, {2400, 1080}};
}

/// "1280x720": a test's name for the screen it runs on.
inline std::string ScreenShapeName(const ::testing::TestParamInfo<glm::ivec2>& info) {
    return fmt::format("{}x{}", info.param.x, info.param.y);
}

}  // namespace corvel::testing
