/*
 * Owns the network loop and keeps weak references to the clients it makes, so that a client lives
 * only as long as someone else holds it. Each Poll runs the network first, then drops expired
 * clients, checks the deadlines of the rest and lets them deliver.
 */
#include "engine/net/SocketTransport.h"

#include <algorithm>

namespace corvel::engine {

SocketTransport::SocketTransport(Settings settings)
    : network(std::make_shared<SocketNetwork>(std::move(settings))) {}

SocketTransport::~SocketTransport() = default;

SocketTransport& SocketTransport::Of(Application& app) {
    if (auto* transport = app.FindService<SocketTransport>()) return *transport;
    auto transport = std::make_shared<SocketTransport>();
    app.AddSystem(transport);
    app.SetService(transport);
    return *transport;
}

std::shared_ptr<SocketIoClient> SocketTransport::Create(std::string url, SocketIoClient::Options options) {
    // Read before the options are moved into the client on the next line.
    const bool connect = options.autoConnect;
    std::shared_ptr<SocketIoClient> client(new SocketIoClient(network, std::move(url), std::move(options)));
    clients.push_back(client);
    if (connect) client->Connect();
    return client;
}

void SocketTransport::Poll() {
    // Runs before the deliveries below, so what the loop receives now can be handed over in this
    // same call.
    network->Poll();
    std::erase_if(clients, [](const auto& client) { return client.expired(); });
    const auto now = std::chrono::steady_clock::now();
    // A handler may make a new connection: walk a copy.
    const auto current = clients;
    for (const auto& weak : current) {
        // The lock keeps the client alive through both calls, even if a handler lets go of the
        // last other reference.
        if (const auto client = weak.lock()) {
            client->CheckDeadlines(now);
            client->Deliver();
        }
    }
}

void SocketTransport::Shutdown() {
    const auto current = clients;
    for (const auto& weak : current) {
        if (const auto client = weak.lock()) client->Disconnect();
    }
}

std::size_t SocketTransport::LiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(clients.begin(), clients.end(), [](const auto& client) { return !client.expired(); }));
}

}  // namespace corvel::engine
