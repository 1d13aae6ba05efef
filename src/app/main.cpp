// corvel: the game client.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "BuildInfo.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    CLI::App cli{"Corvel, an online fantasy role-playing game"};
    std::string config;
    std::string dataDir;
    std::string platform;
    bool verbose = false;
    cli.add_option("--config", config, "read the app configuration from FILE instead of the packaged one")
        ->option_text("FILE");
    cli.add_option("--data-dir", dataDir,
                   "keep preferences and downloads in DIR (default: the XDG data folder)")
        ->option_text("DIR");
    cli.add_option("--platform", platform, "run as platform NAME")->option_text("NAME");
    cli.add_flag("--verbose", verbose, "log each scene load with its time");
    cli.set_version_flag("--version", std::string("corvel ") + corvel::build::VERSION + " (build " +
                                          std::to_string(corvel::build::BUILD_NUMBER) + ")");
    CLI11_PARSE(cli, argc, argv);
    corvel::engine::Log::SetVerbose(verbose);
    corvel::engine::Log::Error("the game's start-up is not built yet");
    return 1;
}
