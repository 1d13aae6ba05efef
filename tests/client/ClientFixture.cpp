/*
 * Puts a client application on top of a fake transport and translates between test code and the
 * wire format. Posts are decoded from their binary body to find the command, and answers travel
 * the other way through Envelope, which wraps a binary object as base64 inside JSON. The fixture
 * ties this together: LogIn answers the newest post, and Frame steps the application so it can act
 * on the answer.
 */
#include "ClientFixture.h"

#include <fmt/format.h>

#include "client/server/Server.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/ResourceStore.h"
#include "foundation/util/Base64.h"
#include "support/ClientCore.h"

namespace corvel::testing {

// Needs at least one recorded post, because back() on an empty vector is undefined.
std::string FakeTransport::LastCommand() const {
    return CommandOf(*posts.back());
}

// A body without "c" gives an empty command, the same as one whose "c" is empty.
std::string FakeTransport::CommandOf(const FakeWebRequest& post) {
    const auto body = VarnObject::FromByteArray(std::span<const std::uint8_t>(post.body));
    return body.GetUtfString("c").value_or("");
}

std::string FakeTransport::Header(const FakeWebRequest& request, std::string_view name) const {
    for (const auto& [key, value] : request.headers)
        if (key == name) return value;
    return "<none>";
}

std::string Envelope(const VarnObject& answer) {
    const auto bytes = answer.ToBinary();
    return fmt::format(R"({{"data":"{}"}})", Base64::Encode(bytes.Bytes()));
}

// A null payload leaves "p" out of the answer instead of adding an empty object.
std::string Envelope(std::string_view command, std::shared_ptr<VarnObject> payload) {
    VarnObject answer;
    answer.PutUtfString("c", std::string(command));
    if (payload) answer.PutVarnObject("p", std::move(payload));
    return Envelope(answer);
}

std::shared_ptr<VarnObject> Payload(std::string_view key, std::string value) {
    auto payload = std::make_shared<VarnObject>();
    payload->PutUtfString(key, std::move(value));
    return payload;
}

namespace {

std::filesystem::path FreshFolder() {
    static int count = 0;
    // The process id keeps parallel runs apart and the counter keeps tests of one run apart.
    // Leftovers from an earlier process with the same id are removed next.
    auto folder =
        std::filesystem::temp_directory_path() / fmt::format("corvel-client-test-{}-{}", ::getpid(), ++count);
    std::filesystem::remove_all(folder);
    return folder;
}

}  // namespace

ClientTest::ClientTest() : folder(FreshFolder()), app(engine::Application::Options{{}, 7, true}) {
    // Set before the client core is installed, so messages logged during installation are captured
    // too.
    sink.emplace([this](engine::LogLevel, std::string_view message) { logged.emplace_back(message); });
    InstallClientCore(app, folder, transport, views);
}

ClientTest::~ClientTest() {
    // The handler writes to this fixture's list, so it is taken down before cleanup starts.
    sink.reset();
    std::filesystem::remove_all(folder);
}

void ClientTest::Frame(double seconds) {
    app.Step(seconds);
}

void ClientTest::LogIn(std::string token, std::string id) {
    auto* server = Server::Instance();
    server->Login("hero");
    auto payload = std::make_shared<VarnObject>();
    payload->PutUtfString("id", id);
    payload->PutUtfString("t", token);
    payload->PutLong("serv0", 1'600'000'000'000);
    payload->PutUtfString("serv1", "1.0");
    // Relies on Login having posted already, since no frame is stepped in between.
    transport->posts.back()->Answer(Envelope("", payload));
    Frame();
}

}  // namespace corvel::testing
