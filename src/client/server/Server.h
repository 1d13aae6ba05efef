#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "client/server/ServerConfig.h"
#include "client/server/ServerErrorCode.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "foundation/scene/Singleton.h"

namespace corvel {

class LoginRequest;
class RetryingWebRequest;
class ServerRequestHandler;
class ServerResponseHandler;
class VarnObject;
class WebRequest;
struct LoginConfig;

/// The one client of the game server. It fetches the server's address, logs in, keeps the session and
/// posts the game requests one at a time, in the order they were queued. Answers carry no request id, so
/// each belongs to the request in flight: it goes first to the command table, then to the request.
///
/// A transport failure drops the queue without telling any of its requests, ends the session and shows
/// the connection-lost box, whose OK logs in again. An answer that cannot be read counts as a transport
/// failure; a handler that throws is logged and the queue goes on.
class Server final : public Singleton<Server> {
public:
    static constexpr float TIMEOUT = 5.0f;
    static constexpr int MAX_RETRIES = 3;
    /// The configuration fetch has no retry of its own; it gives up after this long.
    static constexpr int CONFIG_TIMEOUT_MS = 15'000;

    using Payload = std::shared_ptr<VarnObject>;

    Server();
    ~Server() override;

    /// The request builder and the command table; null once the program is quitting.
    static ServerRequestHandler* Request();
    static ServerResponseHandler* Response();

    const std::optional<corvel::ServerConfig>& ServerConfig() const { return serverConfig; }
    const std::string& UserID() const { return userID; }
    const std::string& UserName() const { return username; }
    const std::string& AuthToken() const { return authToken; }
    /// Whether the connection-lost box is up: until it is answered the session is gone.
    bool ConnectionLostBoxUp() const { return connectionLostBoxUp; }
    const std::string& ServerVersion() const { return serverVersion; }
    const std::deque<std::shared_ptr<ServerRequest>>& MessageQueue() const { return messageQueue; }
    const std::shared_ptr<ServerRequest>& CurrentRequest() const { return currentRequest; }

    bool IsConnected() const { return hasConfig; }
    bool IsLoggedIn() const { return !authToken.empty(); }
    /// Whether the last log-in that failed was refused for its account: an unknown name or a wrong
    /// password, as against a server that could not be reached or failed.
    bool LoginRefused() const { return loginRefused; }

    /// Fetches the game server's address once and reports whether it has one.
    engine::Task<> Configure(std::function<void(bool)> onComplete);
    /// Asks for the address now, so that the next Configure reads this answer instead of asking: the
    /// start-up asks while it does other work. Does nothing once an address is held or being asked for.
    void PrefetchConfiguration();
    /// Configures unless a session is held; fails with "Unable to configure server connection." when the
    /// address cannot be had.
    engine::Task<> Connect();

    void Login(const std::string& username, const std::string& password = {});
    void Login(const LoginConfig* config);
    void Logout();

    /// Queues the request, unless it was sent before, and returns it.
    template <class T>
        requires std::is_base_of_v<ServerRequest, T>
    std::shared_ptr<T> SendRequest(std::shared_ptr<T> request) {
        Send(request);
        return request;
    }
    /// A plain request of the command, for callers that listen to its events.
    std::shared_ptr<ClientRequestWithResponseHandler> SendRequest(std::string command,
                                                                  Payload parameters = {});
    void Send(std::shared_ptr<ServerRequest> request);

    std::string GetURL(const ServerRequest& request, bool addUserID) const;

    /// Shows the connection-lost box; its OK logs in again unless the player is banned.
    void OnConnectionLostShowDialog(ServerErrorCode code);
    /// Runs a fresh connection flow behind the loading screen.
    void ForceLogin();

    engine::Event<bool, const std::string&> OnConnectionEvent;
    engine::Event<const ServerErrorCode&> OnConnectionLostEvent;
    engine::Event<bool, const std::string&> OnLoginEvent;
    engine::Event<const std::string&, const Payload&> OnExtensionResponseEvent;
    engine::Event<const std::string&, const Payload&> OnDefaultResponse;
    engine::Event<const std::shared_ptr<ServerRequest>&> OnRequestQueued;
    /// Raised once a log-in after a lost connection has read the start bundle again. The lost queue never
    /// told its requests, and the server has meanwhile counted an unreported battle as lost: what a screen
    /// shows of the server's state it reads again here.
    engine::Event<> OnReconnected;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void HandleDestroyed() override;

private:
    std::shared_ptr<WebRequest> AskForConfiguration();
    void StartNext();
    void Post(std::shared_ptr<ServerRequest> request);
    void FinishRequest();
    /// Tells the request in flight that its answer could not be handled.
    void TellAnswerNotHandled();
    void ParseResponse(const VarnObject& answer);
    void ParseLoginRespone(const Payload& payload);
    void ParseClientResponse(ClientRequestWithResponseHandler& request, const std::string& command,
                             const Payload& payload);
    void ParseLogoutResponse();
    void ParseDefaultResponse(const std::string& command, const Payload& payload);
    void FailTransport(const ServerErrorCode& code);
    void FailLogin(const std::string& reason, bool refused);
    void DropQueue();
    void ConnectionCallback(bool success);
    std::string PlayerIDForMessages() const;

    std::optional<corvel::ServerConfig> serverConfig;
    std::shared_ptr<WebRequest> prefetchedConfig;
    std::unique_ptr<ServerRequestHandler> requestHandler;
    std::shared_ptr<ServerResponseHandler> responseHandler;
    std::string ip;
    bool hasConfig = false;
    bool connectionLostArmed = false;
    bool loginRefused = false;
    bool connectionLostBoxUp = false;
    std::string userID;
    std::string username;
    std::string authToken;
    std::string serverVersion;
    std::deque<std::shared_ptr<ServerRequest>> messageQueue;
    std::shared_ptr<ServerRequest> currentRequest;
    std::unique_ptr<RetryingWebRequest> webRequest;
    std::uint64_t postedFrame = 0;
    /// A log-in asked for while another request was in flight; it goes out when that one is answered.
    std::shared_ptr<LoginRequest> pendingLogin;
};

}  // namespace corvel
