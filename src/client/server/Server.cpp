/*
 * Runs the session with the game server as a pump with one request in flight. Configure supplies
 * the address, Login and Send hand requests to Post, and Update steps the web request each frame
 * until FinishRequest decodes the answer and ParseResponse routes it by the type of
 * currentRequest. StartNext then posts the next one. A non-null currentRequest means busy, and it
 * stays set while a game request's answer is handled, so what the handlers send is queued behind
 * it. Failures go through DropQueue, which ends the session before listeners are told.
 */
#include "client/server/Server.h"

#include <utility>

#include <boost/json/value.hpp>

#include "client/ClientViews.h"
#include "client/platform/LoginConfig.h"
#include "client/platform/PlayerPlatform.h"
#include "client/requests/AccountRequests.h"
#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "client/server/RetryingWebRequest.h"
#include "client/server/ServerConnectionFlow.h"
#include "client/server/ServerRequestHandler.h"
#include "client/server/ServerResponseHandler.h"
#include "client/server/WebTransport.h"
#include "data/character/Character.h"
#include "data/time/ServerTime.h"
#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/platform/Url.h"
#include "foundation/async/AsyncUtil.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/json/JsonValue.h"
#include "foundation/scene/SceneExtensions.h"
#include "foundation/util/Base64.h"
#include "foundation/util/TimeUtil.h"

namespace corvel {

namespace {

/// An answer that arrived but cannot be read. Its text starts with no number, so the player is told
/// "An error occured! (...)" and the request counts as failed in transport.
class UnreadableAnswer : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Unwraps an answer, a JSON object whose "data" string holds base64, into the binary object it
// carries. FinishRequest catches only UnreadableAnswer around this call, so exceptions of the JSON
// and object readers must be converted here.
VarnObject DecodeEnvelope(std::string_view text) {
    boost::json::value envelope;
    try {
        envelope = JsonValue::Parse(text);
    } catch (const std::exception&) {
        throw UnreadableAnswer("Unreadable answer: not JSON");
    }
    const auto* object = envelope.if_object();
    const auto* data = object ? object->if_contains("data") : nullptr;
    if (!data || !data->is_string()) throw UnreadableAnswer("Unreadable answer: no data");
    const auto& encoded = data->get_string();
    auto bytes = Base64::Decode(std::string_view(encoded.data(), encoded.size()));
    if (!bytes) throw UnreadableAnswer("Unreadable answer: bad base64");
    try {
        return VarnObject::FromByteArray(std::move(*bytes));
    } catch (const std::exception&) {
        throw UnreadableAnswer("Unreadable answer: bad object");
    }
}

// The bytes are read as unsigned, since a signed 0xC3 from UTF-8 text would be -61 and count as
// below 0x20. Empty text passes.
bool HasControlCharacters(std::string_view text) {
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

Server::Server() = default;
Server::~Server() = default;

ServerRequestHandler* Server::Request() {
    auto* server = Instance();
    return server ? server->requestHandler.get() : nullptr;
}

ServerResponseHandler* Server::Response() {
    auto* server = Instance();
    return server ? server->responseHandler.get() : nullptr;
}

void Server::Awake() {
    // A second instance removes itself and returns before making handlers, so the first keeps the
    // session.
    if (InstanceExists() && Instance() != this) {
        engine::Application::Current().Destroy(Owner());
        return;
    }
    requestHandler = std::make_unique<ServerRequestHandler>();
    requestHandler->Init(this);
    responseHandler = std::make_shared<ServerResponseHandler>();
    responseHandler->Init(this);
}

void Server::HandleDestroyed() {
    responseHandler.reset();
    requestHandler.reset();
    Singleton<Server>::HandleDestroyed();
}

void Server::OnApplicationQuit() {
    Logout();
}

// ---- Configuration ----

std::shared_ptr<WebRequest> Server::AskForConfiguration() {
    const auto url = Utility::CacheBreak(Corvel2::Instance().appInfo().serverURL);
    return WebTransport::Current().Get(url, std::chrono::milliseconds(CONFIG_TIMEOUT_MS));
}

void Server::PrefetchConfiguration() {
    if (hasConfig || prefetchedConfig) return;
    prefetchedConfig = AskForConfiguration();
}

engine::Task<> Server::Configure(std::function<void(bool)> onComplete) {
    if (hasConfig) {
        co_await engine::NextFrame{};
        onComplete(true);
        co_return;
    }
    // The slot is emptied as it is read, so after a failed prefetch the next Configure sends a new
    // request.
    const auto request = prefetchedConfig ? std::exchange(prefetchedConfig, nullptr) : AskForConfiguration();
    co_await AsyncUtil::WhenDone(request);
    if (!request->Error().empty()) {
        onComplete(false);
        co_return;
    }
    auto config = JsonUtilFacade::ReadFromJson<corvel::ServerConfig>(request->Text());
    if (!config.IsUsable()) {
        engine::Log::Warning("The server configuration names no usable http or https host");
        onComplete(false);
        co_return;
    }
    // Address is read before config is moved from, and hasConfig is set before the callback, whose
    // listeners may log in at once and need ip for the URL.
    ip = config.Address();
    serverConfig = std::move(config);
    hasConfig = true;
    onComplete(true);
}

engine::Task<> Server::Connect() {
    if (IsLoggedIn()) co_return;
    // On failure ConnectionCallback throws, and the exception travels through Configure to whoever
    // awaits this task.
    co_await Configure([this](bool success) { ConnectionCallback(success); });
}

void Server::ConnectionCallback(bool success) {
    if (success) {
        // Connect runs again on every press of the create form: one box per loss is enough.
        if (!connectionLostArmed) {
            connectionLostArmed = true;
            OnConnectionLostEvent.Add(this, &Server::OnConnectionLostShowDialog);
        }
        OnConnectionEvent.Raise(true, "");
        return;
    }
    OnConnectionEvent.Raise(false, "Unable to find server configuration to connect.");
    throw std::runtime_error("Unable to configure server connection.");
}

// ---- Log-in ----

void Server::Login(const std::string& name, const std::string& password) {
    if (IsLoggedIn()) return;
    username = name;
    auto options = std::make_shared<VarnObject>();
    options->PutInt(ParameterConstants::CLIENT_PLATFORM,
                    static_cast<std::int32_t>(PlayerPlatform::Current()));
    auto request = std::make_shared<LoginRequest>(name, password, std::move(options));
    // Log-ins bypass messageQueue and raise no OnRequestQueued. A second log-in asked for while
    // busy replaces the first in pendingLogin.
    if (currentRequest) {
        // The answer in flight belongs to its own request; the log-in goes out right after it.
        pendingLogin = std::move(request);
        return;
    }
    Post(std::move(request));
}

void Server::Login(const LoginConfig* config) {
    if (config) Login(config->Username, config->Password);
}

// Does not end the session by itself: the token stays until ParseLogoutResponse, because Post
// still needs it for the header.
void Server::Logout() {
    if (IsLoggedIn()) Send(std::make_shared<LogoutRequest>());
}

// ---- Queueing and posting ----

std::shared_ptr<ClientRequestWithResponseHandler> Server::SendRequest(std::string command,
                                                                      Payload parameters) {
    if (!parameters) parameters = std::make_shared<VarnObject>();
    return SendRequest(
        std::make_shared<ClientRequestWithResponseHandler>(std::move(command), std::move(parameters)));
}

void Server::Send(std::shared_ptr<ServerRequest> request) {
    // The sent mark keeps the same client request from being queued twice; other request types get
    // no such check here.
    if (auto* client = dynamic_cast<ClientRequestWithResponseHandler*>(request.get())) {
        if (client->HasBeenSent()) return;
        client->MarkAsSent();
    }
    messageQueue.push_back(request);
    // Raised before the post, so listeners find the request in the queue even when the pump is
    // idle and takes it at once.
    OnRequestQueued.Raise(request);
    if (!currentRequest) StartNext();
}

// A waiting log-in overtakes the queue. Post reads authToken at sending time, so requests queued
// earlier then go out with the new token.
void Server::StartNext() {
    if (pendingLogin) {
        Post(std::exchange(pendingLogin, nullptr));
        return;
    }
    if (messageQueue.empty()) {
        currentRequest = nullptr;
        return;
    }
    auto next = std::move(messageQueue.front());
    messageQueue.pop_front();
    Post(std::move(next));
}

std::string Server::GetURL(const ServerRequest& request, bool addUserID) const {
    auto url = ip + "/" + request.Endpoint();
    if (addUserID) url += "?userID=" + engine::PercentEncode(userID);
    return url;
}

// Makes the request current and starts its first attempt within this call, since the
// RetryingWebRequest constructor sends. A log-in has no session yet, so it goes without the
// Authorization header and the userID. Callers must make sure that nothing is in flight, because
// currentRequest and webRequest are overwritten.
void Server::Post(std::shared_ptr<ServerRequest> request) {
    currentRequest = std::move(request);
    const bool isLogin = dynamic_cast<const LoginRequest*>(currentRequest.get()) != nullptr;
    WebTransport::Headers headers{{"content-type", "application/json"}};
    if (!isLogin) headers.emplace_back("Authorization", "Basic, " + authToken);
    postedFrame = engine::Application::Current().Time().frame;
    webRequest =
        std::make_unique<RetryingWebRequest>(GetURL(*currentRequest, !isLogin), currentRequest->GetRequest(),
                                             std::move(headers), TIMEOUT, MAX_RETRIES);
}

void Server::Update() {
    if (!webRequest) return;
    // A post made in frame 100 is first stepped in frame 101, with that frame's own time.
    const auto& time = engine::Application::Current().Time();
    // The frame that posted has already spent its time.
    if (time.frame == postedFrame) return;
    // Counted in real time: a stall or a paused game neither cuts the wait nor makes it last for ever.
    if (webRequest->Step(time.unscaledDeltaTime)) return;
    FinishRequest();
}

// ---- Answers ----

void Server::FinishRequest() {
    // Moved out first, so that a webRequest found further down was posted by a handler during this
    // call.
    const auto web = std::move(webRequest);
    if (!web->Completed()) {
        FailTransport(web->serverErrorCode(PlayerIDForMessages()));
        return;
    }
    VarnObject answer;
    try {
        answer = DecodeEnvelope(*web->text());
    } catch (const UnreadableAnswer& unreadable) {
        FailTransport(ServerErrorCode(unreadable.what(), PlayerIDForMessages()));
        return;
    }
    try {
        ParseResponse(answer);
    } catch (const std::exception& error) {
        engine::Log::Error("Handling the answer to \"{}\" failed: {}",
                           currentRequest ? currentRequest->Command() : "", error.what());
        TellAnswerNotHandled();
    }
    // Runs whether or not the handler threw. After a failed log-in currentRequest may be null, and
    // the cast then yields null.
    if (auto* client = dynamic_cast<ClientRequestWithResponseHandler*>(currentRequest.get()))
        client->ClearEvents();
    // A handler may have failed the transport or logged in meanwhile; only an idle pump moves on.
    if (!webRequest) StartNext();
}

void Server::TellAnswerNotHandled() {
    // Held on purpose: a handler may log in again, which replaces the request in flight.
    const auto client = std::dynamic_pointer_cast<ClientRequestWithResponseHandler>(currentRequest);
    if (!client) return;
    try {
        client->AnswerNotHandled();
    } catch (const std::exception& error) {
        engine::Log::Error("Telling that the answer to \"{}\" was not handled failed: {}", client->Command(),
                           error.what());
    }
}

void Server::ParseResponse(const VarnObject& answer) {
    const auto command = answer.GetUtfString(ServerRequest::COMMAND).value_or(std::string());
    const auto payload = answer.GetVarnObject(ServerRequest::PAYLOAD);
    // The type of the request in flight picks the branch, not the command in the answer, which is
    // only passed on to listeners.
    if (dynamic_cast<const LoginRequest*>(currentRequest.get())) {
        ParseLoginRespone(payload);
    } else if (auto* client = dynamic_cast<ClientRequestWithResponseHandler*>(currentRequest.get())) {
        ParseClientResponse(*client, command, payload);
    } else if (dynamic_cast<const LogoutRequest*>(currentRequest.get())) {
        ParseLogoutResponse();
    } else {
        ParseDefaultResponse(command, payload);
    }
}

void Server::ParseLoginRespone(const Payload& payload) {
    const VarnObject empty;
    // A missing payload is read as an empty object: it has no error code and no token, so it ends
    // as "no usable session" with LoginRefused false.
    const auto& answer = payload ? *payload : empty;
    if (answer.ContainsKey(ParameterConstants::ERROR_CODE)) {
        FailLogin(
            answer.GetUtfString(ParameterConstants::ERROR_REASON).value_or("The server refused the log-in."),
            true);
        return;
    }
    const auto token = answer.GetUtfString(ParameterConstants::AUTHTOKEN).value_or(std::string());
    const auto id = answer.GetUtfString(ParameterConstants::USER_ID).value_or(std::string());
    // The token goes into a header and the id into every address: neither may carry a line break.
    if (token.empty() || HasControlCharacters(token) || HasControlCharacters(id)) {
        FailLogin("The server sent no usable session.", false);
        return;
    }
    // The session and server time are in place before OnLoginEvent, so its listeners can send
    // right away; what they send waits in the queue until this answer is finished.
    userID = id;
    authToken = token;
    serverVersion = answer.GetUtfString(ParameterConstants::SERVER_VERSION).value_or(std::string());
    if (answer.ContainsKey(ParameterConstants::SERVER_TIME))
        ServerTime::SetServerTime(
            TimeUtil::UnixTimeStampToDateTime(answer.GetLong(ParameterConstants::SERVER_TIME)));
    OnLoginEvent.Raise(true, "");
}

// The event comes first, then the request itself. Event listeners may receive a null payload,
// while the request gets an empty object instead.
void Server::ParseClientResponse(ClientRequestWithResponseHandler& request, const std::string& command,
                                 const Payload& payload) {
    OnExtensionResponseEvent.Raise(command, payload);
    request.HandleResponse(payload ? *payload : VarnObject{});
}

void Server::ParseLogoutResponse() {
    // The flag pairs the Add in ConnectionCallback with one Remove; the next successful Connect
    // arms the box again.
    if (connectionLostArmed) {
        connectionLostArmed = false;
        // Logged out on purpose: a lost connection from now on is no fault to show.
        OnConnectionLostEvent.Remove(this, &Server::OnConnectionLostShowDialog);
    }
    authToken.clear();
    userID.clear();
}

void Server::ParseDefaultResponse(const std::string& command, const Payload& payload) {
    OnDefaultResponse.Raise(command, payload);
}

// ---- Failures ----

void Server::DropQueue() {
    // Clears the session as well as the queue, so that IsLoggedIn is false and a listener of the
    // failure can log in again at once. pendingLogin is left alone and still goes out.
    for (const auto& request : messageQueue)
        if (auto* client = dynamic_cast<ClientRequestWithResponseHandler*>(request.get()))
            client->ClearEvents();
    if (auto* client = dynamic_cast<ClientRequestWithResponseHandler*>(currentRequest.get()))
        client->ClearEvents();
    messageQueue.clear();
    authToken.clear();
    userID.clear();
    currentRequest = nullptr;
}

void Server::FailTransport(const ServerErrorCode& code) {
    // Read before DropQueue, which sets currentRequest to null.
    const bool wasLogin = dynamic_cast<const LoginRequest*>(currentRequest.get()) != nullptr;
    DropQueue();
    if (wasLogin) {
        // Only these statuses say that the account itself was turned away; a server that is down or
        // failed says nothing of it.
        loginRefused =
            code.errorCode == ServerErrorCode::INVALID_AUTHTOKEN || code.errorCode == ServerErrorCode::BANNED;
        OnLoginEvent.Raise(false, code.errorMessage);
    } else {
        OnConnectionLostEvent.Raise(code);
    }
    // A log-in can be waiting here when a game request failed in transport. If a listener has
    // already posted something, the waiting log-in follows after it.
    if (pendingLogin && !currentRequest) StartNext();
}

// Handles a log-in that was answered without a session, so no connection-lost event is raised. It
// posts nothing itself; FinishRequest calls StartNext afterwards if no listener has posted.
void Server::FailLogin(const std::string& reason, bool refused) {
    DropQueue();
    loginRefused = refused;
    OnLoginEvent.Raise(false, reason);
}

// Empty while there is no Corvel2 instance or the character has no PlayerID.
std::string Server::PlayerIDForMessages() const {
    if (!Corvel2::InstanceExists()) return {};
    return Corvel2::Instance().character().PlayerID.value_or(std::string());
}

// ---- Connection loss ----

void Server::OnConnectionLostShowDialog(ServerErrorCode code) {
    auto& views = ClientViews::Current();
    views.LiftLoadingScreen();
    // Until the box is answered the session is gone, so whatever else is sent meanwhile fails too: the
    // box that is up already says so, and its OK logs in again.
    if (connectionLostBoxUp) return;
    connectionLostBoxUp = true;
    const bool banned = code.errorCode == ServerErrorCode::BANNED;
    // The server is looked up again when OK is pressed, as it may be gone by then. The flag is
    // lowered before ForceLogin, so a loss during the new log-in can show its own box.
    views.ShowMessageBoxAsError("Error", code.errorMessage, "OK", [banned] {
        auto* server = Server::Instance();
        if (!server) return;
        server->connectionLostBoxUp = false;
        if (!banned) server->ForceLogin();
    });
}

void Server::ForceLogin() {
    auto* flow = ServerConnectionFlow::Instance();
    // A flow that has ended is the start-up's, which runs again by itself once its box is answered.
    if (!flow || flow->HasEnded()) return;
    // Listens before Run starts, so that even a quick finish is heard. The pending responses are
    // shown through the flow and must come before ClearInstance; nothing after that touches the
    // flow.
    flow->OnServerConnectionComplete.AddOnce([flow](bool succeeded) {
        flow->DisplayPendingUIResponses();
        ServerConnectionFlow::ClearInstance();
        ClientViews::Current().HideLoadingScreen();
        if (auto* server = Server::Instance(); server && !server->currentRequest) server->StartNext();
        if (auto* server = Server::Instance(); server && succeeded) server->OnReconnected.Raise();
    });
    AsyncUtil::RunAsynchronously(flow->Run());
    ClientViews::Current().ShowLoadingScreen();
}

}  // namespace corvel
