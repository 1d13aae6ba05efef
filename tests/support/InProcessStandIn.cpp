#include "InProcessStandIn.h"
#include "support/ClientCore.h"

#include <fmt/format.h>

#include <fstream>

#include "Http.h"
#include "StandIn.h"
#include "client/ClientTypes.h"
#include "client/server/Server.h"
#include "data/DataTypes.h"
#include "data/codex/Codex.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/ResourceStore.h"
#include "foundation/binary/VarnObject.h"

namespace corvel::testing {

namespace {

// An answer settled before it is handed over: it is done from the start, and a failure is carried
// as a non-empty error beside an empty text.
class DoneRequest final : public WebRequest {
public:
    DoneRequest(std::string text, std::string error) : text(std::move(text)), error(std::move(error)) {}
    bool IsDone() const override { return true; }
    std::string_view Text() const override { return text; }
    std::string Error() const override { return error; }
    void Dispose() override {}

private:
    std::string text;
    std::string error;
};

std::filesystem::path FreshFolder() {
    static int count = 0;
    // The process id keeps parallel test processes apart and the counter keeps sessions within one
    // apart: process 41 gets corvel-session-41-1, then corvel-session-41-2.
    auto folder =
        std::filesystem::temp_directory_path() / fmt::format("corvel-session-{}-{}", ::getpid(), ++count);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path SampleWorld() {
    // Without the variable, the working directory has to be the one that holds standin/content.
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    return (source ? std::filesystem::path(source) : std::filesystem::current_path()) / "standin" / "content";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

std::shared_ptr<WebRequest> InProcessTransport::Get(std::string, std::chrono::milliseconds) {
    return std::make_shared<DoneRequest>("", "404 Not Found");
}

std::shared_ptr<WebRequest> InProcessTransport::Post(std::string url, std::vector<std::uint8_t> body,
                                                     Headers headers) {
    standin::HttpRequest request;
    request.method = "POST";
    const auto path = url.find('/', url.find("//") == std::string::npos ? 0 : url.find("//") + 2);
    if (!standin::ParseTarget(url.substr(path == std::string::npos ? url.size() : path), request))
        return std::make_shared<DoneRequest>("", "400 Bad Request");
    for (auto& [name, value] : headers) {
        // Names are stored in lower case, so two that differ only in case share one entry and the
        // later value wins.
        for (auto& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        request.headers[name] = value;
    }
    request.body.assign(body.begin(), body.end());
    const auto envelope = VarnObject::FromByteArray(std::span<const std::uint8_t>(body));
    // An envelope without a "c" string is recorded by the request's path instead, so a post that
    // reaches the handler still leaves its entry.
    commands.push_back(envelope.GetUtfString("c").value_or(request.path));
    const auto answer = standIn.Handle(request);
    if (answer.unanswered) return std::make_shared<DoneRequest>("", "Empty reply from server");
    if (answer.status != 200)
        return std::make_shared<DoneRequest>("", fmt::format("{} {}", answer.status, answer.body));
    return std::make_shared<DoneRequest>(answer.body, "");
}

StandInSession::StandInSession(const std::function<void(engine::Application&)>& boot, std::string device)
    : folder(FreshFolder()), app(engine::Application::Options{{}, 7, true}) {
    sink.emplace([](engine::LogLevel, std::string_view) {});
    standin::StandInOptions options;
    options.dataFolder = folder / "standin";
    options.contentFolder = folder / "standin";
    options.worldFolder = SampleWorld();
    options.clientVersion = "0.3.5";
    // The server reads the session's now through this, so a test moves the server's clock by
    // writing to that field.
    options.clock = [this] { return now; };
    std::filesystem::create_directories(options.dataFolder);
    standIn = std::make_unique<standin::StandIn>(options);
    transport = std::make_shared<InProcessTransport>(*standIn);

    InstallClientCore(app, folder / "client", transport, views);
    if (boot) boot(app);
    for (auto* entry : Codex::GetCodexEntries())
        entry->Load(ReadFile(SampleWorld() / "codex" / (entry->ClientID() + ".json")));

    Server::Instance()->Login(device);
    RunUntil([] { return Server::Instance()->IsLoggedIn(); }, "the log-in");
    Server::Instance()->SendRequest("profile", nullptr);
    Server::Instance()->SendRequest("inv_getlist", nullptr);
    RunUntilAnswered("the profile and the inventory");
}

StandInSession::~StandInSession() {
    sink.reset();
    std::filesystem::remove_all(folder);
}

bool StandInSession::RunUntil(const std::function<bool()>& done, std::string_view what,
                              std::chrono::duration<double> within) {
    return StepUntil(app, done, what, within, 1.0 / 30);
}

bool StandInSession::RunUntilAnswered(std::string_view what) {
    return RunUntil(
        [] {
            // One request can be out while others wait, so both places have to be empty. While
            // there is no server client, the wait goes on.
            const auto* server = Server::Instance();
            return server && !server->CurrentRequest() && server->MessageQueue().empty();
        },
        what);
}

}  // namespace corvel::testing
