/*
 * Runs a small HTTP/1.1 server for client tests on one background thread. The constructor binds,
 * listens and makes a pipe before it starts that thread, which accepts a connection, reads
 * requests from it, records them and writes what the handler returns. A connection is served to
 * its end before the next is accepted. The destructor writes a byte to the pipe, which the polling
 * calls watch, and joins the thread before it closes the descriptors. The mutex guards the
 * recorded requests and the connection count, which tests read from their own thread.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

namespace corvel::engine::testing {
namespace {

// The four-iterator form of equal also compares lengths, so a name does not match a longer one
// that begins with it.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Zero lets the system pick a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot bind to the loopback address");
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

/// Reads until the condition holds, the peer closes, the server stops, or two seconds pass without a byte.
bool ReadUntil(int connection, int wake, std::string& data, const std::function<bool()>& complete) {
    char buffer[8192];
    while (!complete()) {
        pollfd waiting[] = {{connection, POLLIN, 0}, {wake, POLLIN, 0}};
        // The wake byte is never read, so once written it ends this wait and every later one.
        if (::poll(waiting, 2, 2000) <= 0 || waiting[1].revents) return false;
        const auto got = ::read(connection, buffer, sizeof buffer);
        if (got <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// Gives nothing when the blank line after the headers never comes. A body that stops short is
// returned as far as it came.
std::optional<ReceivedRequest> ReadRequest(int connection, int wake) {
    std::string data;
    if (!ReadUntil(connection, wake, data, [&] { return data.find("\r\n\r\n") != std::string::npos; }))
        return std::nullopt;
    const auto headEnd = data.find("\r\n\r\n");
    ReceivedRequest request;
    // This view points into data, so the head is parsed and copied before the body is read, which
    // may move the buffer.
    std::string_view head(data.data(), headEnd);
    auto lineEnd = head.find("\r\n");
    const auto requestLine = head.substr(0, lineEnd);
    const auto firstSpace = requestLine.find(' ');
    request.method = requestLine.substr(0, firstSpace);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so this takes 6 - 3 - 1 = 2 characters from
    // 4 on: "/a".
    request.target = requestLine.substr(firstSpace + 1, requestLine.rfind(' ') - firstSpace - 1);
    // The first turn drops the request line. The last header has no line end within head, so
    // lineEnd becomes npos and the loop stops after it.
    while (lineEnd != std::string_view::npos) {
        head.remove_prefix(lineEnd + 2);
        lineEnd = head.find("\r\n");
        const auto line = head.substr(0, lineEnd);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        auto value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        request.headers.emplace_back(line.substr(0, colon), value);
    }
    // Without the header this is atoll of an empty string, 0, and the read below returns at once
    // with an empty body.
    const auto length = static_cast<std::size_t>(std::atoll(request.Header("Content-Length").c_str()));
    const auto bodyStart = headEnd + 4;
    ReadUntil(connection, wake, data, [&] { return data.size() >= bodyStart + length; });
    request.body = data.substr(bodyStart, length);
    return request;
}

void WriteAll(int connection, std::string_view data) {
    while (!data.empty()) {
        // A send may take part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
        // an error return instead of a SIGPIPE that would end the test program.
        const auto written = ::send(connection, data.data(), data.size(), MSG_NOSIGNAL);
        if (written <= 0) return;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

std::string ReceivedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return {};
}

bool ReceivedRequest::HasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return SameName(header.first, name); });
}

// The extra headers must each end in "\r\n", since the blank line before the body follows them
// directly.
Reply Reply::Answer(int status, std::string_view reason, std::string_view body,
                    std::string_view extraHeaders) {
    return {fmt::format("HTTP/1.1 {} {}\r\nContent-Length: {}\r\nConnection: close\r\n{}\r\n{}", status,
                        reason, body.size(), extraHeaders, body)};
}

Reply Reply::LeavingOpen(std::string_view body, bool hangUp) {
    return {fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n\r\n{}", body.size(), body), false,
            !hangUp};
}

LoopbackServer::LoopbackServer(Handler handler) : handler(std::move(handler)) {
    listener = BindLoopback(port);
    ::listen(listener, 16);
    if (::pipe2(wakePipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    // Started last, because Serve uses the listener and the pipe at once.
    thread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    ::write(wakePipe[1], "x", 1);
    // Joining comes before the closing: the thread may still be polling these descriptors or
    // adding to heldOpen, which has no lock.
    thread.join();
    for (const int connection : heldOpen) ::close(connection);
    ::close(listener);
    ::close(wakePipe[0]);
    ::close(wakePipe[1]);
}

std::string LoopbackServer::Url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", port, path);
}

std::vector<ReceivedRequest> LoopbackServer::Received() const {
    std::lock_guard lock(mutex);
    return received;
}

int LoopbackServer::Connections() const {
    std::lock_guard lock(mutex);
    return connections;
}

void LoopbackServer::Serve() {
    for (;;) {
        pollfd waiting[] = {{listener, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, is simply tried again.
        if (::poll(waiting, 2, -1) < 0) continue;
        if (waiting[1].revents) return;
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) Answer(connection);
    }
}

void LoopbackServer::Answer(int connection) {
    {
        std::lock_guard lock(mutex);
        ++connections;
    }
    for (;;) {
        auto request = ReadRequest(connection, wakePipe[0]);
        if (!request) {
            ::close(connection);
            return;
        }
        {
            // Recorded before the handler runs, and the lock is released by then, so a handler may
            // call Received and find its own request there.
            std::lock_guard lock(mutex);
            received.push_back(*request);
        }
        const auto reply = handler(*request);
        WriteAll(connection, reply.raw);
        // The descriptor now belongs to heldOpen, and the destructor closes it.
        if (reply.holdOpen) {
            heldOpen.push_back(connection);
            return;
        }
        if (!reply.serveMore) {
            ::shutdown(connection, SHUT_WR);
            ::close(connection);
            return;
        }
    }
}

int ClosedPort() {
    int port = 0;
    const int fd = BindLoopback(port);
    ::close(fd);  // Bound and never listened on: a connection is refused.
    return port;
}

}  // namespace corvel::engine::testing
