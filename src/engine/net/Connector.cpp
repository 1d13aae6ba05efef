/*
 * Races connection attempts to a host's addresses and reports one result. Start leads through
 * Resolve, or straight to Try when the addresses are known, and TryNext then opens one socket per
 * address, moved on by the timer or by a failure. Attempted judges each outcome, and Finish hands
 * over the winner or the reason for failing. The finished flag makes handlers that arrive late do
 * nothing, and the handlers' shared pointers keep the object alive meanwhile.
 */
#include "engine/net/Connector.h"

#include <fmt/format.h>

namespace corvel::engine {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

/// The addresses with the families taking turns, the first family first.
std::vector<tcp::endpoint> Interleaved(const std::vector<tcp::endpoint>& addresses) {
    if (addresses.empty()) return {};
    const bool firstIsV6 = addresses.front().address().is_v6();
    std::vector<tcp::endpoint> first;
    std::vector<tcp::endpoint> second;
    for (const auto& address : addresses)
        (address.address().is_v6() == firstIsV6 ? first : second).push_back(address);
    std::vector<tcp::endpoint> turns;
    // With IPv6 addresses a, b, c and the IPv4 address x, in that order, the turns are a, x, b, c:
    // the longer family simply runs on once the other is used up.
    for (std::size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
        if (i < first.size()) turns.push_back(first[i]);
        if (i < second.size()) turns.push_back(second[i]);
    }
    return turns;
}

}  // namespace

Connector::Connector(asio::io_context& io, std::string host, std::uint16_t port, std::string_view role,
                     Done done)
    : io(io),
      host(std::move(host)),
      port(port),
      role(role),
      done(std::move(done)),
      resolver(io),
      stagger(io) {}

std::shared_ptr<Connector> Connector::Start(asio::io_context& io, std::string host, std::uint16_t port,
                                            std::string_view role, Done done) {
    // A shared pointer must own the object before Resolve runs, since shared_from_this throws
    // without one.
    std::shared_ptr<Connector> connector(new Connector(io, std::move(host), port, role, std::move(done)));
    connector->Resolve();
    return connector;
}

std::shared_ptr<Connector> Connector::Start(asio::io_context& io, std::vector<tcp::endpoint> addresses,
                                            std::string_view role, Done done) {
    // The first address only names the target in failure texts; an empty list gets a default
    // endpoint here, and Try reports the failure.
    const auto first = addresses.empty() ? tcp::endpoint() : addresses.front();
    std::shared_ptr<Connector> connector(
        new Connector(io, first.address().to_string(), first.port(), role, std::move(done)));
    connector->Try(std::move(addresses));
    return connector;
}

void Connector::Cancel() {
    if (finished) return;
    finished = true;
    done = nullptr;  // It may hold what holds this.
    resolver.cancel();
    stagger.cancel();
    for (auto& attempt : attempts) {
        error_code ignored;
        if (attempt) attempt->close(ignored);
    }
}

void Connector::Resolve() {
    error_code notAddress;
    const auto address = asio::ip::make_address(host, notAddress);
    // A literal address needs no lookup and becomes the only candidate.
    if (!notAddress) return Try({tcp::endpoint(address, port)});
    resolver.async_resolve(
        host, std::to_string(port),
        [self = shared_from_this()](error_code error, tcp::resolver::results_type results) {
            if (self->finished) return;
            if (error) return self->Finish(self->Unreachable("is not known", error), std::nullopt);
            self->Try(Interleaved({results.begin(), results.end()}));
        });
}

void Connector::Try(std::vector<tcp::endpoint> known) {
    addresses = std::move(known);
    if (addresses.empty()) {
        // Posted, as every other end is.
        return asio::post(io, [self = shared_from_this()] {
            if (!self->finished)
                self->Finish(self->Unreachable("has no address", asio::error::host_not_found), std::nullopt);
        });
    }
    TryNext();
}

void Connector::TryNext() {
    const auto attempt = next++;
    // Each call appends one socket, so an attempt has the same index in attempts as in addresses.
    // For that reason a failed slot is emptied later rather than erased.
    auto& socket = attempts.emplace_back(std::in_place, io);
    ++running;
    socket->async_connect(addresses[attempt], [self = shared_from_this(), attempt](error_code error) {
        self->Attempted(attempt, error);
    });
    if (next == addresses.size()) return;
    stagger.expires_after(STAGGER);
    stagger.async_wait([self = shared_from_this()](error_code cancelled) {
        // A cancelled wait arrives with an error and starts nothing. With three silent addresses
        // the attempts begin at 0, 250 and 500 ms.
        if (!cancelled && !self->finished && self->next < self->addresses.size()) self->TryNext();
    });
}

void Connector::Attempted(std::size_t attempt, const error_code& error) {
    // Counted down even when finished, because the attempts that Cancel closes still come back
    // here.
    --running;
    if (finished) return;
    if (!error) {
        error_code ignored;
        attempts[attempt]->set_option(tcp::no_delay(true), ignored);
        return Finish({}, std::move(attempts[attempt]));
    }
    lastError = error;
    attempts[attempt].reset();
    // A refusal says at once what a silence says late: the next address need not wait its turn.
    if (next < addresses.size()) {
        stagger.cancel();
        return TryNext();
    }
    // The last address may fail while earlier attempts are still pending, so failure is reported
    // only once none is running, with the latest error.
    if (running == 0) Finish(Unreachable("could not be reached", lastError), std::nullopt);
}

void Connector::Finish(std::string failure, std::optional<tcp::socket> socket) {
    // Taken out first, because Cancel clears done. Cancel also closes the other attempts, while
    // the winning socket has already been moved out of its slot and stays open.
    auto report = std::move(done);
    Cancel();
    if (report) report(std::move(failure), socket ? std::move(*socket) : tcp::socket(io));
}

std::string Connector::Unreachable(std::string_view what, const error_code& error) const {
    // A colon marks an IPv6 address, which is bracketed to set it apart from the port: ::1 with
    // port 80 reads [::1]:80.
    const auto shown = host.find(':') == std::string::npos ? host : "[" + host + "]";
    return fmt::format("The {} {}:{} {}: {}", role, shown, port, what, error.message());
}

}  // namespace corvel::engine
