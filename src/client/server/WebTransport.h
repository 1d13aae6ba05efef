#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvel {

namespace engine {
class Application;
}

/// One HTTP transfer as the game-server client polls it.
class WebRequest {
public:
    virtual ~WebRequest() = default;
    virtual bool IsDone() const = 0;
    /// The answer's body once done.
    virtual std::string_view Text() const = 0;
    /// Empty unless the transfer failed; "<status> <reason>" when the server answered with an error
    /// status, otherwise a text that does not start with a number.
    virtual std::string Error() const = 0;
    /// Abandons the transfer.
    virtual void Dispose() = 0;
};

/// The HTTP the client core speaks: a GET of a text and a POST of bytes with headers. Both are bounded in
/// time and size by the implementation, and only http and https addresses are fetched.
class WebTransport {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    virtual ~WebTransport() = default;
    virtual std::shared_ptr<WebRequest> Get(std::string url, std::chrono::milliseconds timeout) = 0;
    virtual std::shared_ptr<WebRequest> Post(std::string url, std::vector<std::uint8_t> body,
                                             Headers headers) = 0;

    /// The application's transport: the one installed, else the engine's HTTP client.
    static WebTransport& Current();
    static void Install(engine::Application& app, std::shared_ptr<WebTransport> transport);
};

}  // namespace corvel
