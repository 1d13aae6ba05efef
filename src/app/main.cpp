// corvel: the game client.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "BuildInfo.h"
#include "app/Boot.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/GameWindow.h"
#include "engine/ui/UISystem.h"

int main(int argc, char** argv) {
    CLI::App cli{"Corvel, an online fantasy role-playing game"};
    corvel::BootOptions options;
    std::string config;
    std::string dataDir;
    std::string platform;
    cli.add_option("--config", config, "read the app configuration from FILE instead of the packaged one")
        ->option_text("FILE");
    cli.add_option("--data-dir", dataDir,
                   "keep preferences and downloads in DIR (default: the XDG data folder)")
        ->option_text("DIR");
    cli.add_option("--platform", platform, "run as platform NAME (Android, Local, ...)")->option_text("NAME");
    cli.add_flag("--verbose", options.verbose, "log each scene load with its time");
    cli.set_version_flag("--version", std::string("corvel ") + corvel::build::VERSION + " (build " +
                                          std::to_string(corvel::build::BUILD_NUMBER) + ")");
    CLI11_PARSE(cli, argc, argv);
    if (!config.empty()) options.config = config;
    if (!dataDir.empty()) options.dataDir = dataDir;
    if (!platform.empty()) options.platform = platform;

    try {
        corvel::engine::Application::Options appOptions;
        appOptions.resourceRoots = {CORVEL_SOURCE_PACKAGE, CORVEL_BUILT_PACKAGE};
        corvel::engine::Application app(appOptions);
        corvel::engine::UISystem::Of(app);
        corvel::engine::GameWindow::Open(app, {});
        corvel::Boot(app, options);
        app.Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "corvel: %s\n", error.what());
        return 1;
    }
    return 0;
}
