#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/net/SocketIoClient.h"
#include "engine/net/SocketNetwork.h"

namespace corvel::engine {

/// The program's event-server connections: makes them and, once a frame in Poll, advances the network
/// and delivers what has arrived, so that every socket event is raised on the main thread and never in
/// the frame that sent what it answers.
class SocketTransport final : public FrameSystem {
public:
    using Settings = SocketNetwork::Settings;

    SocketTransport() : SocketTransport(Settings{}) {}
    explicit SocketTransport(Settings settings);
    ~SocketTransport() override;
    SocketTransport(const SocketTransport&) = delete;
    SocketTransport& operator=(const SocketTransport&) = delete;

    /// The application's transport, made and added to its frame on first use.
    static SocketTransport& Of(Application& app);

    /// A new connection to the address; it opens at once unless the options turn that off.
    std::shared_ptr<SocketIoClient> Create(std::string url, SocketIoClient::Options options = {});

    void Poll() override;
    /// Disconnects every connection.
    void Shutdown() override;

    /// Connections made and still held by someone.
    std::size_t LiveCount() const;
    const Settings& Config() const { return network->Config(); }

private:
    std::shared_ptr<SocketNetwork> network;
    std::vector<std::weak_ptr<SocketIoClient>> clients;
};

}  // namespace corvel::engine
