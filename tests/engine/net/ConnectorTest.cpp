/*
 * Checks how a connector works through a list of addresses, using real sockets on the loopback
 * address. Connect runs the loop by hand on the test's own thread until the callback has reported
 * a socket or a failure, so no locking is needed.
 */
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/Connector.h"

namespace corvel::engine {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

/// A listener on the loopback address.
tcp::acceptor Listener(asio::io_context& io, int backlog) {
    tcp::acceptor acceptor(io);
    acceptor.open(tcp::v4());
    // Port 0 has the system choose a free port, which the tests read back with local_endpoint().
    acceptor.bind({asio::ip::address_v4::loopback(), 0});
    acceptor.listen(backlog);
    return acceptor;
}

/// A port on the loopback address where nothing listens.
tcp::endpoint Closed(asio::io_context& io) {
    // The acceptor closes on return, so connections to the port it was given are refused from then
    // on.
    tcp::acceptor acceptor(io, {asio::ip::address_v4::loopback(), 0});
    return acceptor.local_endpoint();
}

struct Outcome {
    std::string failure;
    std::optional<tcp::endpoint> connectedTo;
};

/// Runs the loop until the connector is done, for at most ten seconds.
std::optional<Outcome> Connect(asio::io_context& io, std::vector<tcp::endpoint> addresses) {
    std::optional<Outcome> outcome;
    // A loop that has run out of work stays stopped until restarted, and one test calls Connect
    // twice on the same loop.
    io.restart();
    const auto connector =
        Connector::Start(io, std::move(addresses), "server", [&](std::string failure, tcp::socket socket) {
            boost::system::error_code none;
            outcome = Outcome{std::move(failure), std::nullopt};
            // An open socket is the sign of success; after a failure connectedTo stays empty.
            if (socket.is_open()) outcome->connectedTo = socket.remote_endpoint(none);
        });
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!outcome && std::chrono::steady_clock::now() < giveUp) io.run_one_for(50ms);
    // The callback writes to the local outcome by reference, so the connector is cancelled before
    // that goes away.
    connector->Cancel();
    return outcome;
}

TEST(Connector, StartsTheNextAddressBesideOneThatStaysSilentAndTakesTheFirstToAnswer) {
    asio::io_context io;
    // A listener whose queue is full drops what comes next without a word, as a dropped route does.
    auto silent = Listener(io, 0);
    tcp::socket queued(io);
    // Nothing accepts this connection, so it stays in the queue and keeps it full.
    queued.connect(silent.local_endpoint());
    auto good = Listener(io, 8);
    const auto outcome = Connect(io, {silent.local_endpoint(), good.local_endpoint()});
    ASSERT_TRUE(outcome) << "the silent address held the connection up";
    EXPECT_EQ(outcome->failure, "");
    EXPECT_EQ(outcome->connectedTo, good.local_endpoint());
}

TEST(Connector, GoesOnAtOnceFromAnAddressThatRefusesAndSaysWhyWhenAllDo) {
    asio::io_context io;
    auto good = Listener(io, 8);
    // Two refusals in a row show that the connector goes on more than once.
    const auto reached = Connect(io, {Closed(io), Closed(io), good.local_endpoint()});
    ASSERT_TRUE(reached);
    EXPECT_EQ(reached->connectedTo, good.local_endpoint()) << reached->failure;

    const auto closed = Closed(io);
    const auto refused = Connect(io, {closed});
    ASSERT_TRUE(refused);
    // "server" in the message is the name that Connect passes to Start.
    EXPECT_EQ(refused->failure, "The server 127.0.0.1:" + std::to_string(closed.port()) +
                                    " could not be reached: Connection refused");
    EXPECT_FALSE(refused->connectedTo);
}

}  // namespace
}  // namespace corvel::engine
