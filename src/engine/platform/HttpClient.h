#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/platform/Url.h"

namespace corvel::engine {

class HttpNetwork;
class HttpRequest;
class HttpTransfer;

/// Header names and values, sent in this order.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// What a caller may add to one request.
struct HttpOptions {
    HttpHeaders headers;
    /// The whole transfer's time limit; the client's default when not given.
    std::optional<std::chrono::milliseconds> timeout;
    /// When given, the answer's body goes into this file, owner-only, as it arrives, and is never held in
    /// memory: the file holds the whole body once the request has succeeded, and is removed otherwise.
    std::filesystem::path bodyFile = {};
};

/// The program's HTTP client: starts GET and POST transfers and advances all of them once a frame, in
/// Poll, without ever blocking the frame. Only http and https are spoken, redirects included, with
/// certificates checked against the system's and the client's own; every transfer is bounded in time and
/// its answer in size. Requests go through the proxies that the environment names (HttpProxy.h), and a
/// connection that an answer leaves open serves the next request to the same place.
class HttpClient final : public FrameSystem {
public:
    struct Settings {
        std::chrono::milliseconds timeout{30'000};
        /// A longer answer fails the transfer.
        std::size_t maxBodyBytes = std::size_t{64} << 20;
        /// PEM certificates trusted for https besides the system's.
        std::string certificateAuthorities = {};
    };

    HttpClient() : HttpClient(Settings{}) {}
    explicit HttpClient(Settings settings);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> Get(std::string url, HttpOptions options = {});
    /// Posts the bytes as they are, with the content type given (unless the headers name one).
    std::shared_ptr<HttpRequest> Post(std::string url, std::vector<std::uint8_t> body,
                                      std::string contentType, HttpOptions options = {});
    /// Posts the fields as an application/x-www-form-urlencoded body.
    std::shared_ptr<HttpRequest> PostForm(std::string url, const FormFields& fields,
                                          HttpOptions options = {});

    /// Advances every transfer and completes those that have ended. Transfers whose request was dropped
    /// or disposed are abandoned here.
    void Poll() override;
    /// Sends and receives for the transfers in flight as their sockets become ready, until the deadline or
    /// until one of them ends, so that an answer that comes in between frames is ready for the next Poll
    /// and that Poll comes at once. Without transfers it does not wait.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) override;
    /// Abandons every transfer.
    void Shutdown() override;

    /// Transfers started and not yet completed.
    std::size_t ActiveCount() const;
    /// Transfers that still wait on the other side for a caller that wants them: started, neither refused
    /// nor disposed, and not yet ended, as the last Poll saw them.
    std::size_t InFlightCount() const;
    const Settings& Config() const { return settings; }

private:
    struct Upload {
        std::string body;
        std::string contentType;
    };
    struct Entry {
        std::weak_ptr<HttpRequest> request;
        std::shared_ptr<HttpTransfer> transfer;
    };

    std::shared_ptr<HttpRequest> Start(std::string url, const HttpOptions& options,
                                       std::optional<Upload> upload);
    void RemoveAbandoned();
    void CompleteEnded();
    void AbandonAll();
    bool AnyEnded() const;

    Settings settings;
    std::unique_ptr<HttpNetwork> network;
    std::vector<Entry> transfers;
};

}  // namespace corvel::engine
