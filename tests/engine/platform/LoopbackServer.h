#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace corvel::engine::testing {

/// A request as the loopback server read it.
struct ReceivedRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    /// The value of the first header of that name, any case; empty when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

/// What the server writes back: raw bytes, after which it closes the connection, keeps it open without a
/// word more until the server stops, or reads the next request on it.
struct Reply {
    std::string raw;
    bool holdOpen = false;
    bool serveMore = false;

    /// A complete answer with a Content-Length, closing the connection.
    static Reply Answer(int status, std::string_view reason, std::string_view body,
                        std::string_view extraHeaders = {});
    /// A complete answer that says nothing of closing, so that the client may keep the connection: the
    /// server then reads the next request on it, or, hanging up, closes it all the same.
    static Reply LeavingOpen(std::string_view body, bool hangUp = false);
    static Reply Silence() { return {{}, true}; }
};

/// An HTTP server on 127.0.0.1 and a port of the system's choice, run on a thread of its own, one
/// connection at a time. Each request is recorded and answered by the handler.
class LoopbackServer {
public:
    using Handler = std::function<Reply(const ReceivedRequest&)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port; }
    std::string Url(std::string_view path = "/") const;
    std::vector<ReceivedRequest> Received() const;
    /// The connections accepted so far.
    int Connections() const;

private:
    void Serve();
    void Answer(int connection);

    Handler handler;
    int listener = -1;
    int port = 0;
    int wakePipe[2] = {-1, -1};
    std::vector<int> heldOpen;
    mutable std::mutex mutex;
    std::vector<ReceivedRequest> received;
    int connections = 0;
    std::thread thread;
};

/// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

}  // namespace corvel::engine::testing
