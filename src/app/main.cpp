// corvel: the game client.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "BuildInfo.h"
#include "BuildPaths.h"
#include "app/Boot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LogFile.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GameWindow.h"
#include "engine/render/Texture.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"
#include "ui/loading/LoadingScreen.h"

namespace {

/// Tells when each scene is first on the screen, uncovered by the loading screen, stamped with the monotonic
/// clock so that the time from launch can be measured from outside: the landing page always, later scenes
/// with --verbose. A scene whose content moved into the interface and was unloaded still counts.
class FirstFrameReport final : public corvel::engine::FrameSystem {
public:
    // The listener holds this object's address and is not removed here, so the report must live as
    // long as scenes can load; main hands it to the application for that. Names are copied into
    // the list, so a scene may be unloaded before it is reported.
    explicit FirstFrameReport(corvel::engine::Application& app) : app(app) {
        app.OnSceneLoaded.Add([this](corvel::engine::Scene& scene) { waiting.push_back(scene.Name()); });
    }

    void EndOfFrame() override {
        // Returning early leaves the names in the list, so they are tried again at the end of the
        // next frame, until one was drawn with the loading screen out of the way.
        if (waiting.empty() || !corvel::engine::FrameRenderer::Of(app).DrewLastFrame()) return;
        if (corvel::LoadingScreen::InstanceExists() && corvel::LoadingScreen::Instance().BGTime() > 0) return;
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        // All waiting scenes get the same time. If two names wait before the first report, the
        // first is logged as the landing page and the second, since the flag is set inside the
        // loop, as a later scene at debug level.
        for (const auto& name : waiting) {
            if (!landingShown)
                corvel::engine::Log::Info("The landing page {} is on the screen (monotonic clock {:.6f} s)",
                                          name, now);
            else
                corvel::engine::Log::Debug("The scene {} is on the screen (monotonic clock {:.6f} s)", name,
                                           now);
            landingShown = true;
        }
        waiting.clear();
    }

private:
    corvel::engine::Application& app;
    std::vector<std::string> waiting;
    bool landingShown = false;
};

}  // namespace

// Brings the parts up in the order they need: options, folders, log, application, window, sound,
// then the game itself. Returns 0 after a normal run and 1 when a standard exception ended it.
int main(int argc, char** argv) {
    CLI::App cli{"Corvel, an online fantasy role-playing game"};
    corvel::BootOptions options;
    // The options are read into plain strings and moved to the optional fields only when not
    // empty, so an empty value on the command line counts as not given.
    std::string config;
    std::string dataDir;
    std::string platform;
    cli.add_option("--config", config, "read the app configuration from FILE instead of the packaged one")
        ->option_text("FILE");
    cli.add_option("--data-dir", dataDir,
                   "keep preferences, downloads and the log in DIR (default: the XDG config, cache and state "
                   "folders)")
        ->option_text("DIR");
    cli.add_option("--platform", platform, "run as platform NAME (Android, Local, ...)")->option_text("NAME");
    cli.add_flag("--verbose", options.verbose, "log each scene load with its time");
    cli.set_version_flag("--version", std::string("corvel ") + corvel::build::VERSION + " (build " +
                                          std::to_string(corvel::build::BUILD_NUMBER) + ")");
    // This macro returns from main on a bad option and also for --help and --version, so none of
    // them creates a folder or opens a window.
    CLI11_PARSE(cli, argc, argv);
    if (!config.empty()) options.config = config;
    if (!dataDir.empty()) options.dataDir = dataDir;
    if (!platform.empty()) options.platform = platform;

    // Declared outside the try block so that it is still open in the handler. The application,
    // declared inside, is already destroyed by then.
    std::optional<corvel::engine::LogFile> log;
    try {
        const auto folders = corvel::engine::UserFolders::Resolve(options.dataDir);
        // The folder has to exist before the log file is opened in it.
        folders.state.Create();
        log.emplace(folders.state);
        corvel::engine::Application::Options appOptions;
        // The order matters: Boot takes the last root as the built package that holds the packed
        // archives.
        appOptions.resourceRoots = {corvel::build::SOURCE_PACKAGE, corvel::build::BUILT_PACKAGE};
        corvel::engine::Application app(appOptions);
        // Called for its effect alone: Boot expects the caller to have set up the UI system.
        corvel::engine::UISystem::Of(app);
        // The landing page's backdrop, the largest picture of the first frame, is decoded while the window
        // opens.
        if (const auto backdrop = app.Resources().Locate("UI/Backdrops/loading", {".png"}))
            corvel::engine::Texture::DecodeAhead(*backdrop);
        corvel::engine::Window::Options window;
        window.icon = app.Resources().Locate("Desktop/window", {".png"}).value_or(std::filesystem::path());
        folders.config.Create();
        corvel::engine::GameWindow::OpenOnDesktop(app, window, folders.config.PathOf("window"));
        corvel::engine::AudioSystem::Of(app);  // The sound device opens in the background from here.
        corvel::Boot(app, options);
        app.AddSystem(std::make_shared<FirstFrameReport>(app));
        app.Run();
    } catch (const std::exception& error) {
        // A failure before the log was opened, such as a folder that cannot be created, can only
        // be told on stderr.
        if (log && log->IsOpen())
            corvel::engine::Log::Error("corvel: {}", error.what());
        else
            std::fprintf(stderr, "corvel: %s\n", error.what());
        return 1;
    }
    return 0;
}
