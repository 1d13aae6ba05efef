#include "support/StandInServer.h"

#include <fmt/format.h>

#include "BuildInfo.h"
#include "BuildPaths.h"
#include "HttpServer.h"
#include "StandIn.h"

namespace corvel::testing {

StandInServer::StandInServer(std::filesystem::path dataFolder, standin::Settings settings,
                             std::uint16_t listenPort)
    : StandInServer(std::move(dataFolder), std::move(settings), Setup{listenPort, {}, {}, {}, {}}) {}

StandInServer::StandInServer(std::filesystem::path dataFolder, standin::Settings settings, Setup setup) {
    // The listener comes first, so that the stand-in can be told the port it was given.
    secure = setup.tls.has_value();
    // The handler reaches standIn through `this` at each request, so it can be handed over while
    // standIn is still null. No request may be handled until standIn is set below.
    server = std::make_unique<standin::HttpServer>(
        setup.port, [this](const standin::HttpRequest& request) { return standIn->Handle(request); },
        8 * 1024 * 1024, std::move(setup.tls));
    port = server->Port();
    standin::StandInOptions options;
    // When setup.port is 0 this is the port the listener obtained, not 0.
    options.port = port;
    options.dataFolder = std::move(dataFolder);
    options.contentFolder = corvel::build::STANDIN_FOLDER;
    options.archiveFolder = corvel::build::SERVED_ARCHIVES;
    options.clientVersion = build::VERSION;
    options.settings = std::move(settings);
    options.clock = std::move(setup.clock);
    options.worldFolder = std::move(setup.worldFolder);
    options.start = std::move(setup.start);
    standIn = std::make_unique<standin::StandIn>(options);
    server->ServeSockets("/chat/", standIn->Chat());
    // Started last, since from here on the handler may run at any moment and it dereferences
    // standIn.
    thread = std::thread([this] { server->Run(); });
}

StandInServer::~StandInServer() {
    // Stop() comes before the join, which waits for Run() to return. The members then go in
    // reverse order of declaration, so the server is destroyed before the standIn that its handler
    // uses.
    server->Stop();
    if (thread.joinable()) thread.join();
}

std::filesystem::path StandInServer::SampleWorld() {
    return std::filesystem::path(corvel::build::STANDIN_FOLDER) / "content";
}

std::string StandInServer::Url() const {
    return fmt::format("{}://127.0.0.1:{}", secure ? "https" : "http", port);
}

void StandInServer::InjectFault(std::string_view rule) {
    standIn->Faults().Add(rule);
}

void StandInServer::ReplaceAnswer(std::string request,
                                  std::function<standin::HttpAnswer(standin::HttpAnswer)> replace,
                                  bool once) {
    // The rule is built field by field because it carries a function, which the text form taken by
    // InjectFault has no way to name.
    standIn->Faults().Add(standin::FaultRule{.request = std::move(request),
                                             .kind = standin::FaultKind::Replace,
                                             .once = once,
                                             .replace = std::move(replace)});
}

void StandInServer::ClearFaults() {
    standIn->Faults().Clear();
}

std::vector<std::string> StandInServer::Requests() const {
    return standIn->Faults().Seen();
}

std::vector<std::string> StandInServer::FiredFaults() const {
    return standIn->Faults().Fired();
}

}  // namespace corvel::testing
