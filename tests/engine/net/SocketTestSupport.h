#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/SocketIoClient.h"
#include "engine/net/SocketTransport.h"

namespace corvel::engine::testing {

/// Polls as the frame would until the condition holds; false if it does not within the limit.
template <class Condition>
bool PollUntil(SocketTransport& transport, Condition condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        transport.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Polls for a while, whatever happens.
inline void PollFor(SocketTransport& transport, std::chrono::milliseconds time) {
    PollUntil(transport, [] { return false; }, time);
}

/// Everything a connection raised, in order, as short lines: "connect", "error: ...", "disconnect: ping
/// timeout", and "name arg1 arg2" for the events it was asked to watch.
struct SocketLog {
    std::vector<std::string> lines;
    std::shared_ptr<int> token = std::make_shared<int>();

    void Watch(SocketIoClient& client, const std::vector<std::string>& events = {}) {
        client.OnConnect.Add(token, [this] { lines.push_back("connect"); });
        client.OnError.Add(token, [this](const std::string& error) { lines.push_back("error: " + error); });
        client.OnDisconnect.Add(token, [this](SocketCloseReason reason) {
            lines.push_back("disconnect: " + std::string(ToString(reason)));
        });
        for (const auto& name : events) {
            client.On(name).Add(token, [this](const SocketIoEvent& event) {
                std::string line = event.name;
                for (const auto& argument : event.arguments) line += " " + argument;
                lines.push_back(line);
            });
        }
    }
    bool Has(const std::string& line) const {
        for (const auto& seen : lines)
            if (seen == line) return true;
        return false;
    }
    bool Ended() const {
        for (const auto& seen : lines)
            if (seen.starts_with("disconnect: ")) return true;
        return false;
    }
};

}  // namespace corvel::engine::testing
