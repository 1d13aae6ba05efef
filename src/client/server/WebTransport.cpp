#include "client/server/WebTransport.h"

#include "engine/core/Application.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/PlatformServices.h"

namespace corvel {

namespace {

class EngineWebRequest final : public WebRequest {
public:
    explicit EngineWebRequest(std::shared_ptr<engine::HttpRequest> request) : request(std::move(request)) {}
    bool IsDone() const override { return request->IsDone(); }
    std::string_view Text() const override { return request->Text(); }
    std::string Error() const override { return request->Error(); }
    void Dispose() override { request->Dispose(); }

private:
    std::shared_ptr<engine::HttpRequest> request;
};

/// The engine's HTTP client, which checks certificates, keeps redirects to http and https and drops the
/// Authorization header on a redirect to another host.
class EngineWebTransport final : public WebTransport {
public:
    std::shared_ptr<WebRequest> Get(std::string url, std::chrono::milliseconds timeout) override {
        engine::HttpOptions options;
        options.timeout = timeout;
        return std::make_shared<EngineWebRequest>(Http().Get(std::move(url), std::move(options)));
    }

    std::shared_ptr<WebRequest> Post(std::string url, std::vector<std::uint8_t> body,
                                     Headers headers) override {
        engine::HttpOptions options;
        options.headers = std::move(headers);
        // Every attempt of a game request ends by its own count of frame time; this only keeps a transfer
        // that the count has abandoned from running on.
        options.timeout = std::chrono::seconds(60);
        return std::make_shared<EngineWebRequest>(
            Http().Post(std::move(url), std::move(body), "application/json", std::move(options)));
    }

private:
    static engine::HttpClient& Http() {
        auto& app = engine::Application::Current();
        if (auto* client = app.FindService<engine::HttpClient>()) return *client;
        return *engine::PlatformServices::Of(app).http;
    }
};

struct TransportSlot {
    std::shared_ptr<WebTransport> transport;
};

}  // namespace

WebTransport& WebTransport::Current() {
    auto& slot = engine::Application::Current().Service<TransportSlot>();
    if (!slot.transport) slot.transport = std::make_shared<EngineWebTransport>();
    return *slot.transport;
}

void WebTransport::Install(engine::Application& app, std::shared_ptr<WebTransport> transport) {
    app.Service<TransportSlot>().transport = std::move(transport);
}

}  // namespace corvel
