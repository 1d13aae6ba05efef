#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvel::engine {

/// One HTTP transfer as its caller sees it, made by the HttpClient and polled, never called back. It is
/// done at the earliest in the frame after the one that made it. Dropping the last reference to it, or
/// calling Dispose, abandons the transfer.
class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url(std::move(url)) {}
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& Url() const { return url; }

    bool IsDone() const { return done; }
    /// Done with an answer whose status is below 400.
    bool Succeeded() const { return done && error.empty(); }
    /// The status of the answer; 0 while none has arrived, or when the transfer failed without one.
    int Status() const { return status; }
    /// Empty unless the request failed. For an answer with an error status it is "<status> <reason>",
    /// such as "404 Not Found"; for any other failure it is a text that never starts with a number.
    const std::string& Error() const { return error; }

    /// The body of the answer, also of one with an error status; empty after any other failure, and when
    /// the body went into a file.
    std::string_view Text() const { return body; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
    }

    /// How much of the answer's body has arrived, from 0 to 1; 0 while its length is unknown, 1 once done.
    float Progress() const;
    std::uint64_t BytesReceived() const { return received; }

    /// Abandons the transfer. A disposed request that was not done is done with the error "Request aborted".
    void Dispose();
    bool IsDisposed() const { return disposed; }

private:
    friend class HttpClient;

    std::string url;
    std::string body;
    std::string error;
    std::uint64_t received = 0;
    std::uint64_t expected = 0;
    int status = 0;
    bool done = false;
    bool disposed = false;
};

}  // namespace corvel::engine
