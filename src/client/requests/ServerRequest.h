#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace corvel {

class VarnObject;

/// One exchange with the game server, as the client posts it: where it goes, what it is called and the
/// bytes of its body.
class ServerRequest : public std::enable_shared_from_this<ServerRequest> {
public:
    static constexpr std::string_view COMMAND = "c";
    static constexpr std::string_view PAYLOAD = "p";

    virtual ~ServerRequest() = default;

    /// The path under the game server's address, such as "game/client".
    virtual std::string Endpoint() const = 0;
    virtual std::string Command() const = 0;
    /// The body: a binary object.
    virtual std::vector<std::uint8_t> GetRequest() const = 0;
};

/// A game command: {"c": command, "p": parameters}, posted to "game/client".
class ClientRequest : public ServerRequest {
public:
    /// Throws std::logic_error for an empty command or absent parameters.
    ClientRequest(std::string command, std::shared_ptr<VarnObject> parameters);

    std::string Endpoint() const override { return "game/client"; }
    std::string Command() const override { return command; }
    std::vector<std::uint8_t> GetRequest() const override;

protected:
    std::string command;
    std::shared_ptr<VarnObject> varnObject;
};

}  // namespace corvel
