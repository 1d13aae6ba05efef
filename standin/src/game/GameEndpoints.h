#pragma once

#include <cstdint>
#include <functional>

#include "Http.h"
#include "game/CommandTable.h"
#include "game/GroupInvites.h"

namespace corvel::standin {

class PlayerStore;
class World;
struct Settings;

/// The four endpoints of the game server: log-in, game commands, log-out and account creation. Bodies
/// are binary objects; every answer is {"data": base64 of {"c", "p"}}. A refused log-in or a wrong
/// session token is an HTTP error status, which the client tells from a game error.
class GameEndpoints {
public:
    using Clock = std::function<std::int64_t()>;

    GameEndpoints(PlayerStore& players, const World& world, const Settings& settings, Clock clock);

    /// Answers a POST to /game/<name>; none for any other path.
    std::optional<HttpAnswer> Handle(const HttpRequest& request);

    ServerSwitches& Switches() { return switches; }
    /// The group instances' invitations, which the chat shares.
    GroupInvites& Invites() { return invites; }

    /// The answer of a refused game command: {"err01": code, "err02": reason} in the usual envelope.
    static HttpAnswer ErrorAnswer(std::string_view command, std::int16_t code, std::string_view reason);

private:
    HttpAnswer Login(const HttpRequest& request);
    HttpAnswer Client(const HttpRequest& request);
    HttpAnswer Logout(const HttpRequest& request);
    HttpAnswer Create(const HttpRequest& request);

    PlayerStore& players;
    const World& world;
    const Settings& settings;
    Clock clock;
    CommandTable commands;
    ServerSwitches switches;
    GroupInvites invites;
};

}  // namespace corvel::standin
