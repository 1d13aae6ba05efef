#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "client/requests/ServerRequest.h"

namespace corvel {

/// The log-in: {"u", "p" when not empty, "o" when given}, posted to "game/login" without a session.
class LoginRequest final : public ServerRequest {
public:
    static constexpr std::string_view USERNAME = "u";
    static constexpr std::string_view PASSWORD = "p";
    static constexpr std::string_view OPTIONS = "o";

    LoginRequest(std::string username, std::string password, std::shared_ptr<VarnObject> options);

    std::string Endpoint() const override { return "game/login"; }
    std::string Command() const override { return "__login__"; }
    std::vector<std::uint8_t> GetRequest() const override;

private:
    std::string username;
    std::string password;
    std::shared_ptr<VarnObject> options;
};

/// Ends the session: an empty object posted to "game/logout".
class LogoutRequest final : public ServerRequest {
public:
    std::string Endpoint() const override { return "game/logout"; }
    std::string Command() const override { return "__logout__"; }
    std::vector<std::uint8_t> GetRequest() const override;
};

/// Creates an account: {"u", "p", "a"} posted to "game/create"; the answer comes back through
/// Server::OnDefaultResponse.
class UserCreateRequest final : public ServerRequest {
public:
    static constexpr std::string_view USERNAME = "u";
    static constexpr std::string_view PASSWORD = "p";
    static constexpr std::string_view ADMIN_PASSWORD = "a";
    static constexpr std::string_view CMD = "__create__";

    /// Throws std::logic_error when any of the three is empty.
    UserCreateRequest(std::string username, std::string password, std::string adminPassword);

    std::string Endpoint() const override { return "game/create"; }
    std::string Command() const override { return std::string(CMD); }
    std::vector<std::uint8_t> GetRequest() const override;

private:
    std::string username;
    std::string password;
    std::string adminPassword;
};

}  // namespace corvel
