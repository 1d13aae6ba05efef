#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "support/StepUntil.h"
#include "ui/UITypes.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/GameScene.h"
#include "ui/assets/TransitionHandlers.h"

namespace corvel::testing {

/// A whole screen whose Back does nothing; its content is the scene file of its name.
class TestScene final : public GameScene {
public:
    using GameScene::GameScene;
    void Back() override {}
};

/// A window with no content of its own: its steps only switch its placeholder, so it moves one step a frame.
inline std::shared_ptr<GenericWindowedUIAsset> MakeWindow(bool needsClickBlocker = true,
                                                          std::string name = "Window") {
    return std::make_shared<GenericWindowedUIAsset>(
        needsClickBlocker, std::make_shared<DynamicUIAssetStateTransitionHandler>(nullptr, nullptr, nullptr,
                                                                                  nullptr, std::move(name)));
}

/// Records every state an asset reports.
struct StateLog {
    explicit StateLog(AbstractUIAsset& asset) {
        asset.OnUIAssetStateChange.Add([this](UIAssetState state) { states.push_back(state); });
    }
    std::vector<UIAssetState> states;
};

/// An application on a virtual clock whose resources are scene files written by the test, and a log
/// that records every error so that a test can say which it expects.
class UITest : public ::testing::Test {
protected:
    UITest() : root(MakeRoot()), app(engine::Application::Options{{root}, 7, true}) { RegisterUITypes(app); }
    ~UITest() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void WriteScene(const std::string& name, const std::string& body) {
        std::filesystem::create_directories(root / "Scenes");
        std::ofstream(root / "Scenes" / (name + ".xml")) << "<Scene>" << body << "</Scene>";
    }

    /// One frame of the given seconds.
    void Frame(double seconds = 1.0 / 60) { app.Step(seconds); }
    /// Exactly so many frames, for a test whose point is a number of frames; to wait for something, wait
    /// for it.
    void Frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }

    /// Steps until a few frames in a row have drawn the same, for at most the real time given.
    bool WaitUntilStill(std::string_view what, std::chrono::duration<double> within = STEP_WAIT) {
        return StepUntilStill(app, what, within);
    }

    /// Steps until the condition holds, for at most the real time given.
    template <class Condition>
    bool FramesUntil(Condition condition, std::string_view what = "the condition",
                     std::chrono::duration<double> within = STEP_WAIT) {
        return StepUntil(app, condition, what, within);
    }

    std::vector<std::string> errors;

private:
    static std::filesystem::path MakeRoot() {
        static int next = 0;
        auto path = std::filesystem::temp_directory_path() /
                    ("corvel-ui-" + std::to_string(::getpid()) + "-" + std::to_string(++next));
        std::filesystem::create_directories(path);
        return path;
    }

    std::filesystem::path root;
    engine::ScopedLogSink sink{[this](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) errors.emplace_back(message);
    }};

protected:
    engine::Application app;
};

}  // namespace corvel::testing
