#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "support/ScopedEnvironment.h"
#include "support/StandInServer.h"
#include "support/TestCertificate.h"

namespace corvel::testing {
namespace {

using namespace std::chrono_literals;

/// A folder of its own for the stand-in's saves, removed at the end.
class HttpsFolder : public ::testing::Test {
protected:
    // The process id keeps test programs that run at the same time out of each other's folders.
    HttpsFolder()
        : folder(std::filesystem::temp_directory_path() / ("corvel-https-" + std::to_string(::getpid()))) {}
    // The fixture is destroyed after the test body's locals, so the server is gone before its
    // folder is removed.
    ~HttpsFolder() override { std::filesystem::remove_all(folder); }

    StandInServer ServeTls(const TestCertificate& certificate) {
        StandInServer::Setup setup;
        setup.tls = standin::TlsIdentity{certificate.certificatePem, certificate.keyPem};
        return StandInServer(folder, {}, std::move(setup));
    }

    std::filesystem::path folder;
};

/// Polls as the frame would until the request is done, for at most ten seconds.
bool Fetch(engine::HttpClient& client, const engine::HttpRequest& request) {
    // A steady clock, so that a change of the system's time cannot stretch or cut the wait.
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        client.WaitUntil(std::chrono::steady_clock::now() + 16ms);
        client.Poll();
    }
    // True means that the request ended, whether well or badly; the caller still has to look at
    // its error and status.
    return request.IsDone();
}

// A self-signed certificate is its own authority, so the one that a server shows can be handed
// over as the authority to trust.
engine::HttpClient::Settings Trusting(const TestCertificate& certificate) {
    return {.timeout = 10s, .maxBodyBytes = 1 << 20, .certificateAuthorities = certificate.certificatePem};
}

/// An http proxy on the loopback address that opens one tunnel, to where CONNECT asks, and carries the bytes
/// both ways until either side closes.
class TunnelProxy {
public:
    // The port stays zero for bind, which lets the system pick a free one; getsockname then reads
    // back which it was.
    TunnelProxy() {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 4) != 0)
            throw std::runtime_error("the proxy cannot listen");
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // Started last, because Serve uses the listener as soon as it runs.
        thread = std::thread([this] { Serve(); });
    }
    ~TunnelProxy() {
        // The flag has to be set before the join: the thread's waiting loops look at it between
        // polls of 50 ms and end on it. The listener is closed after the join, when Serve can no
        // longer be using it.
        stopping = true;
        thread.join();
        ::close(listener);
    }

    // Needs no lock: the port is written before the thread starts and not changed afterwards.
    int Port() const { return port; }
    /// The first line of the request that opened the tunnel.
    std::string Asked() const {
        // Serve writes the text on its own thread. Until the head of a request has been read, the
        // answer is empty.
        std::lock_guard lock(mutex);
        return asked;
    }

private:
    /// Waits for the descriptor to be readable, giving up when the proxy stops.
    bool Readable(int descriptor) const {
        while (!stopping) {
            pollfd waiting{descriptor, POLLIN, 0};
            if (::poll(&waiting, 1, 50) > 0) return true;
        }
        return false;
    }

    void Serve() {
        if (!Readable(listener)) return;
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        std::string head;
        char byte = 0;
        // Reading byte by byte stops exactly at the blank line. A larger read could swallow the
        // first bytes meant for the tunnel, which Carry would then miss.
        while (head.find("\r\n\r\n") == std::string::npos && Readable(client) &&
               ::read(client, &byte, 1) == 1)
            head += byte;
        const auto line = head.substr(0, head.find("\r\n"));
        {
            std::lock_guard lock(mutex);
            asked = line;
        }
        const auto target = line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
        const auto colon = target.rfind(':');
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(target.substr(colon + 1))));
        ::inet_pton(AF_INET, target.substr(0, colon).c_str(), &address.sin_addr);
        // Success is announced once the server is really reached; otherwise the client just sees
        // its connection close.
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string established = "HTTP/1.1 200 Connection established\r\n\r\n";
            ::send(client, established.data(), established.size(), MSG_NOSIGNAL);
            Carry(client, server);
        }
        ::close(server);
        ::close(client);
    }

    // Passes the bytes on unread, so the TLS session runs from the client to the server and the
    // proxy needs no certificate.
    void Carry(int client, int server) const {
        char buffer[16384];
        while (!stopping) {
            pollfd waiting[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(waiting, 2, 50) <= 0) continue;
            for (int side = 0; side < 2; ++side) {
                // A hang-up or an error also sets revents. The read below then gives zero or less,
                // which ends the tunnel.
                if (!waiting[side].revents) continue;
                const auto got = ::read(waiting[side].fd, buffer, sizeof buffer);
                if (got <= 0) return;
                ::send(waiting[1 - side].fd, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL);
            }
        }
    }

    int listener = -1;
    int port = 0;
    // Guards the asked line, which the test reads while Serve may be writing it.
    mutable std::mutex mutex;
    std::string asked;
    std::atomic<bool> stopping = false;
    std::thread thread;
};

TEST_F(HttpsFolder, TheClientTalksToTheStandInOverHttpsWhenItTrustsItsCertificate) {
    const auto certificate = TestCertificate::Make("IP:127.0.0.1");
    auto server = ServeTls(certificate);
    ScopedEnvironment environment({});
    engine::HttpClient client(Trusting(certificate));
    for (int round = 0; round < 2; ++round) {  // The second on the connection that the first left open.
        const auto request = client.Get(server.Url() + "/server-config");
        ASSERT_TRUE(Fetch(client, *request));
        ASSERT_TRUE(request->Succeeded()) << request->Error();
        EXPECT_EQ(request->Status(), 200);
        EXPECT_EQ(boost::json::parse(request->Text()).at("hostname").as_string(), "http://127.0.0.1");
    }
    // A 404 is reported as an error, yet the request did arrive: it is the third that the server
    // counts, after the two rounds above.
    const auto posted = client.Post(server.Url() + "/nothing", {'x'}, "text/plain");
    ASSERT_TRUE(Fetch(client, *posted));
    EXPECT_EQ(posted->Error(), "404 Not Found");
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(HttpsFolder, TheClientRefusesACertificateThatItDoesNotTrustOrThatNamesAnotherServer) {
    const auto served = TestCertificate::Make("IP:127.0.0.1");
    // Plays two parts: the wrong authority in the first case, and a trusted certificate with the
    // wrong name in the second.
    const auto misnamed = TestCertificate::Make("DNS:game.example");
    const struct {
        const char* name;
        const TestCertificate& served;
        const TestCertificate& trusted;
        const char* why;
    } cases[] = {
        {"not trusted", served, misnamed, "The server 127.0.0.1 is not trusted: self-signed certificate"},
        {"trusted but for another server", misnamed, misnamed,
         "The server 127.0.0.1 is not trusted: IP address mismatch"},
    };
    ScopedEnvironment environment({});
    for (const auto& [name, served, trusted, why] : cases) {
        auto server = ServeTls(served);
        engine::HttpClient client(Trusting(trusted));
        const auto request = client.Get(server.Url() + "/server-config");
        ASSERT_TRUE(Fetch(client, *request)) << name;
        EXPECT_EQ(request->Error(), why) << name;
        // The handshake failed before any HTTP was spoken, so there is no status to report.
        EXPECT_EQ(request->Status(), 0) << name;
        EXPECT_TRUE(request->Text().empty()) << name;
        EXPECT_TRUE(server.Requests().empty()) << name << ": nothing was asked of the server";
    }
}

TEST_F(HttpsFolder, TheClientReachesTheStandInThroughAProxysTunnel) {
    const auto certificate = TestCertificate::Make("IP:127.0.0.1");
    auto server = ServeTls(certificate);
    TunnelProxy proxy;
    const auto proxyAddress = fmt::format("127.0.0.1:{}", proxy.Port());
    ScopedEnvironment environment({{"https_proxy", proxyAddress.c_str()}});
    engine::HttpClient client(Trusting(certificate));
    const auto request = client.Get(server.Url() + "/server-config");
    ASSERT_TRUE(Fetch(client, *request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    // The fetch would also succeed without the proxy; this line proves that the client went
    // through it.
    EXPECT_EQ(proxy.Asked(), fmt::format("CONNECT 127.0.0.1:{} HTTP/1.1", server.Port()));
}

}  // namespace
}  // namespace corvel::testing
