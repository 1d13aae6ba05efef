#pragma once

#include <boost/json.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/SocketTransport.h"

namespace corvel::testing {

/// A chat client that speaks the chat server's wire form by hand, with a transport of its own, so that a
/// test can stand in for the other player.
class ChatPeer {
public:
    struct Heard {
        std::string event;
        boost::json::object argument;
    };

    explicit ChatPeer(std::string url) {
        engine::SocketIoClient::Options options;
        socket = transport.Create(std::move(url), options);
        for (const char* name : {"login", "public_message", "private_message", "chat_status", "online_status",
                                 "request", "send_friend_invite", "accept_friend_invite", "remove_friend"}) {
            socket->On(name).Add([this](const engine::SocketIoEvent& event) {
                auto value = boost::json::parse(event.arguments.at(0));
                heard.push_back({event.name, value.as_object()});
            });
        }
    }

    void Poll() { transport.Poll(); }

    /// Sends the event with the map's JSON text as its one argument, as the game's client does.
    void Emit(std::string_view event, const boost::json::object& map) {
        socket->EmitText(event, boost::json::serialize(map));
    }
    void Login(const std::string& id, const std::string& token) {
        Emit("login", {{"userID", id}, {"authToken", token}});
    }
    void Request(std::string_view name, boost::json::object payload = {}) {
        Emit("request", {{"request", name}, {"payload", std::move(payload)}});
    }
    void Say(std::string_view room, std::string_view message) {
        Emit("public_message", {{"room", room}, {"message", message}});
    }
    void Tell(std::string_view charID, std::string_view message) {
        Emit("private_message", {{"recipientCharID", charID}, {"message", message}});
    }

    /// The first event of that name heard since `from` that passes the test, or none.
    std::optional<Heard> Find(std::string_view event, const std::function<bool(const Heard&)>& test = {},
                              std::size_t from = 0) const {
        for (std::size_t i = from; i < heard.size(); ++i)
            if (heard[i].event == event && (!test || test(heard[i]))) return heard[i];
        return std::nullopt;
    }
    /// The reply map of the named request, read from its JSON text.
    std::optional<boost::json::object> Reply(std::string_view request, std::size_t from = 0) const {
        const auto reply = Find(
            "request", [&](const Heard& each) { return each.argument.at("request").as_string() == request; },
            from);
        if (!reply) return std::nullopt;
        return boost::json::parse(reply->argument.at("data").as_string()).as_object();
    }
    /// The record that an event carries as JSON text under "data".
    static boost::json::object Data(const Heard& heard) {
        return boost::json::parse(heard.argument.at("data").as_string()).as_object();
    }

    engine::SocketTransport transport;
    std::shared_ptr<engine::SocketIoClient> socket;
    std::vector<Heard> heard;
};

}  // namespace corvel::testing
