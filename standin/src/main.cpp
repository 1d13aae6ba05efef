#include <CLI/CLI.hpp>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "BuildPaths.h"
#include "HttpServer.h"
#include "StandIn.h"

namespace {
// A signal handler receives nothing but the signal's number, so the server has to be reachable
// through a global. Null means there is nothing to stop.
corvel::standin::HttpServer* running = nullptr;
extern "C" void StopOnSignal(int) {
    if (running) running->Stop();
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"corvel-standin: the local game and content server that the client can play against"};
    std::uint16_t port = 47811;
    std::string dataFolder = "standin-data";
    std::string contentFolder = corvel::build::STANDIN_FOLDER;
    std::string archiveFolder = corvel::build::SERVED_ARCHIVES;
    cli.add_option("--port", port, "the loopback port to listen on")->capture_default_str();
    cli.add_option("--data-dir", dataFolder, "where the players are saved")->capture_default_str();
    cli.add_option("--content-dir", contentFolder, "the sample world")->capture_default_str();
    cli.add_option("--archive-dir", archiveFolder, "the packed archives, a folder per platform")
        ->capture_default_str();
    std::string start;
    cli.add_option(
        "--start", start,
        "where new players start: a file of the world's starts/ folder, without \".json\", "
        "laid over its new player (\"first-launch\": the whole guided tutorial ahead; "
        "\"character-step\": the hero is still to be shaped; "
        "\"no-gold\": not a coin to pay with; \"brannoc-shards\": Brannoc's next shard rank "
        "within reach; \"formation-locked\": Iron Wedge held by a run; \"spent-stamina\": 20 of "
        "60 stamina; the others hold the Wolfden's quests or a run of it part of the way through)");
    std::string settingsFile;
    cli.add_option("--settings", settingsFile,
                   "a JSON file of granted rights: {\"developers\": [user names], \"adminPassword\": text, "
                   "\"chatModerators\": [user names who may mute others in chat]}");
    std::vector<std::string> faults;
    cli.add_option("--fault", faults,
                   "for testing clients: break the answers to a request, as \"COMMAND: drop | garble | "
                   "error N | status N[, once]\"; may be given more than once");
    // The macro returns from main itself, both for --help and for an option that cannot be parsed,
    // so nothing below runs then.
    CLI11_PARSE(cli, argc, argv);

    try {
        corvel::standin::StandInOptions options;
        options.port = port;
        options.dataFolder = dataFolder;
        options.contentFolder = contentFolder;
        options.archiveFolder = archiveFolder;
        options.start = start;
        options.clientVersion = corvel::build::VERSION;
        // Without --settings the options keep a default Settings, which grants no rights.
        if (!settingsFile.empty()) options.settings = corvel::standin::Settings::FromFile(settingsFile);
        corvel::standin::StandIn standIn(options);
        // Faults are added before the server exists, so the first request already meets them.
        for (const auto& fault : faults) standIn.Faults().Add(fault);
        // The handler holds standIn by reference. It is declared before the server and therefore
        // destroyed after it; swapping the two would break that.
        corvel::standin::HttpServer server(port,
                                           [&](const auto& request) { return standIn.Handle(request); });
        server.ServeSockets("/chat/", standIn.Chat());
        // Set before the handlers are installed, so that a signal arriving right after finds the
        // server.
        running = &server;
        std::signal(SIGINT, StopOnSignal);
        std::signal(SIGTERM, StopOnSignal);
        std::cout << "corvel-standin: serving " << standIn.BaseUrl() << std::endl;
        server.Run();
        // The server is destroyed at the end of this block, so a signal that comes after this line
        // must find null.
        running = nullptr;
    } catch (const std::exception& error) {
        std::cerr << "corvel-standin: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
