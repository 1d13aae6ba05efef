#pragma once

// The engine's own network plumbing, included only by its source files.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::engine {

/// Makes one TCP connection: resolves the host, unless it is an address, and tries its addresses, the two
/// families taking turns. When an attempt has not connected within a quarter of a second the next one
/// starts beside it, and the first to connect wins, so that a family that the network silently drops costs
/// that quarter and not the minute that the system gives a connection.
class Connector final : public std::enable_shared_from_this<Connector> {
public:
    /// Called once, from the loop, with the connected socket, or with why none could be made: "The server
    /// host:port could not be reached: ...", "The proxy ..." as the role says.
    using Done = std::function<void(std::string failure, boost::asio::ip::tcp::socket socket)>;

    static constexpr auto STAGGER = std::chrono::milliseconds(250);

    static std::shared_ptr<Connector> Start(boost::asio::io_context& io, std::string host, std::uint16_t port,
                                            std::string_view role, Done done);
    /// The same to addresses already known, tried in the order given.
    static std::shared_ptr<Connector> Start(boost::asio::io_context& io,
                                            std::vector<boost::asio::ip::tcp::endpoint> addresses,
                                            std::string_view role, Done done);

    /// Stops every attempt; done is not called.
    void Cancel();

private:
    Connector(boost::asio::io_context& io, std::string host, std::uint16_t port, std::string_view role,
              Done done);

    void Resolve();
    void Try(std::vector<boost::asio::ip::tcp::endpoint> addresses);
    void TryNext();
    void Attempted(std::size_t attempt, const boost::system::error_code& error);
    void Finish(std::string failure, std::optional<boost::asio::ip::tcp::socket> socket);
    std::string Unreachable(std::string_view what, const boost::system::error_code& error) const;

    boost::asio::io_context& io;
    std::string host;
    std::uint16_t port;
    std::string role;
    Done done;
    boost::asio::ip::tcp::resolver resolver;
    boost::asio::steady_timer stagger;
    std::vector<boost::asio::ip::tcp::endpoint> addresses;
    std::size_t next = 0;
    std::vector<std::optional<boost::asio::ip::tcp::socket>> attempts;
    int running = 0;
    boost::system::error_code lastError;
    bool finished = false;
};

}  // namespace corvel::engine
