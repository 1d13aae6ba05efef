#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/server/ServerErrorCode.h"
#include "client/server/WebTransport.h"

namespace corvel {

/// One HTTP POST of a game request, with a time per attempt counted in real time and a bounded number
/// of attempts. An attempt that fails without an answer (no connection) waits out its time and is tried
/// again; an answer with an error status ends the request at once.
class RetryingWebRequest {
public:
    /// The error text of a request whose last attempt ran out of time before the transfer reported one.
    static constexpr std::string_view TIMED_OUT = "Request timed out";

    /// Starts the first attempt at once.
    RetryingWebRequest(std::string url, std::vector<std::uint8_t> postData, WebTransport::Headers headers,
                       float timeout, int maxRetries);
    ~RetryingWebRequest();
    RetryingWebRequest(const RetryingWebRequest&) = delete;
    RetryingWebRequest& operator=(const RetryingWebRequest&) = delete;

    /// Advances by one frame of the given real time; true while the request is still running.
    bool Step(float deltaTime);

    /// Done, with an answer and no error.
    bool Completed() const;
    std::string error() const;
    /// The answer when Completed, else none.
    std::optional<std::string> text() const;
    ServerErrorCode serverErrorCode(std::string_view playerID = {}) const;
    int Attempts() const { return retry + 1; }

private:
    void StartAttempt();

    std::string url;
    std::vector<std::uint8_t> postData;
    WebTransport::Headers headers;
    std::shared_ptr<WebRequest> request;
    float timeout;
    float requestDuration;
    int maxRetries;
    int retry = 0;
    bool timedOut = false;
};

}  // namespace corvel
