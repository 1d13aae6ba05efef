#include "engine/platform/HttpClient.h"

#include <algorithm>
#include <thread>

#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpTransfer.h"

namespace corvel::engine {

HttpClient::HttpClient(Settings settings)
    : settings(settings), network(std::make_unique<HttpNetwork>(settings.certificateAuthorities)) {}

HttpClient::~HttpClient() {
    AbandonAll();
    network.reset();
}

std::size_t HttpClient::ActiveCount() const {
    return transfers.size();
}

std::size_t HttpClient::InFlightCount() const {
    return static_cast<std::size_t>(std::ranges::count_if(transfers, [](const Entry& entry) {
        const auto request = entry.request.lock();
        return request && !request->IsDisposed() && !entry.transfer->HasEnded();
    }));
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, HttpOptions options) {
    return Start(std::move(url), options, std::nullopt);
}

std::shared_ptr<HttpRequest> HttpClient::Post(std::string url, std::vector<std::uint8_t> body,
                                              std::string contentType, HttpOptions options) {
    return Start(std::move(url), options,
                 Upload{std::string(body.begin(), body.end()), std::move(contentType)});
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(std::string url, const FormFields& fields,
                                                  HttpOptions options) {
    return Start(std::move(url), options, Upload{FormEncode(fields), "application/x-www-form-urlencoded"});
}

std::shared_ptr<HttpRequest> HttpClient::Start(std::string url, const HttpOptions& options,
                                               std::optional<Upload> upload) {
    auto request = std::make_shared<HttpRequest>(url);
    HttpTransferSpec spec;
    spec.url = std::move(url);
    spec.headers = options.headers;
    if (upload) {
        spec.post = true;
        spec.body = std::move(upload->body);
        spec.contentType = std::move(upload->contentType);
    }
    spec.timeout = std::max(options.timeout.value_or(settings.timeout), std::chrono::milliseconds(1));
    spec.maxBodyBytes = settings.maxBodyBytes;
    spec.bodyFile = options.bodyFile;
    auto transfer = HttpTransfer::Start(*network, std::move(spec));
    const bool started = !transfer->HasEnded();
    transfers.push_back({request, std::move(transfer)});
    // Sent at once rather than at the next frame's poll, so that the server works while this frame is
    // drawn; what ends meanwhile is still delivered by the next poll. The first run opens the connection,
    // which on a near server is open by the second, which sends the request, without waiting for either.
    if (started) {
        network->Poll();
        network->Poll();
    }
    return request;
}

void HttpClient::Poll() {
    if (transfers.empty()) return;  // Every transfer is in the list from its start: none is running.
    RemoveAbandoned();
    network->Poll();
    CompleteEnded();
    for (const auto& [weak, transfer] : transfers) {
        if (const auto request = weak.lock()) {
            request->received = transfer->Received();
            request->expected = transfer->Expected();
        }
    }
}

bool HttpClient::AnyEnded() const {
    return std::any_of(transfers.begin(), transfers.end(),
                       [](const Entry& entry) { return entry.transfer->HasEnded(); });
}

bool HttpClient::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    if (transfers.empty()) return false;
    // An answer that is in starts the next frame at once, which completes it in its Poll: a chain of
    // requests, each sent on the answer before, then costs the server's time rather than a frame a link.
    while (!AnyEnded()) {
        if (std::chrono::steady_clock::now() >= deadline) return true;
        if (network->io.stopped()) network->io.restart();
        if (network->io.run_one_until(deadline) == 0 && network->io.stopped()) {
            // Nothing left that could end one of them before the deadline.
            std::this_thread::sleep_until(deadline);
            return true;
        }
    }
    return true;
}

void HttpClient::Shutdown() {
    AbandonAll();
}

void HttpClient::RemoveAbandoned() {
    std::erase_if(transfers, [](const Entry& entry) {
        const auto request = entry.request.lock();
        if (request && !request->IsDisposed()) return false;
        entry.transfer->Abandon();
        return true;
    });
}

void HttpClient::CompleteEnded() {
    std::erase_if(transfers, [](const Entry& entry) {
        auto& transfer = *entry.transfer;
        if (!transfer.HasEnded()) return false;
        if (const auto request = entry.request.lock()) {
            request->done = true;
            request->status = transfer.Status();
            request->error = transfer.Error();
            request->received = transfer.Received();
            request->body = transfer.TakeBody();
        }
        return true;
    });
}

void HttpClient::AbandonAll() {
    for (const auto& [weak, transfer] : transfers) {
        transfer->Abandon();
        if (auto request = weak.lock(); request && !request->IsDone()) {
            request->done = true;
            request->error = "Request aborted";
        }
    }
    transfers.clear();
    network->CloseIdle();
}

}  // namespace corvel::engine
