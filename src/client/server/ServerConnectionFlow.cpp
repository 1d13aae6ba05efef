/*
 * Takes the client through connecting, logging in and starting the game, as one task that is kept
 * and shared by every caller of Run. Each step registers its listeners, sends its request and then
 * waits until a handler marks the shared outcome as done. Handlers also record the kind of
 * failure, and the exception that leaves the step carries the text. On the way out TellTheFailure
 * uses both to choose a message, and Run then reports the result. Messages about lost battles are
 * queued during the start and shown later on request.
 */
#include "client/server/ServerConnectionFlow.h"

#include <stdexcept>

#include <fmt/format.h>

#include "client/ClientViews.h"
#include "client/platform/LoginConfig.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerRequestHandler.h"
#include "client/server/ServerResponseHandler.h"
#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "foundation/async/AsyncUtil.h"

namespace corvel {

namespace {

/// How one wait of the flow ended, shared between the handlers that end it and the waiting task.
struct Outcome {
    // The waiting task reads failure only once done is true; an empty failure then means success.
    bool done = false;
    std::optional<std::string> failure;
};

}  // namespace

// The slot belongs to the current application and is returned by reference, so the lookup is
// installed by assigning to the result. Until then the function is empty, which callers must test
// before calling it.
InstanceNameLookup::Function& InstanceNameLookup::Current() {
    struct Slot {
        Function function;
    };
    return engine::Application::Current().Service<Slot>().function;
}

void ServerConnectionFlow::Awake() {
    if (auto* server = Server::Instance()) {
        server->OnLoginEvent.Add(this, &ServerConnectionFlow::OnServerLogin);
        if (auto* table = server->Response())
            table->OnFoundIncompleteBattle.Add(this, &ServerConnectionFlow::OnFoundIncompleteBattle);
    }
    if (const auto& quests = Corvel2::Instance().questEvents) quests->ConnectionFlowCreated(*this);
}

void ServerConnectionFlow::HandleDestroyed() {
    // The root is asked for only while it still exists, since this object may be destroyed after
    // it.
    if (Corvel2::InstanceExists())
        if (const auto& quests = Corvel2::Instance().questEvents) quests->ConnectionFlowDestroyed(*this);
    Singleton<ServerConnectionFlow>::HandleDestroyed();
}

// The first call starts the task, and later calls find it held and wait on the same one, so a
// finished run is never repeated. The completion event is raised before the error is rethrown, so
// its listeners hear false even though this call ends in an exception.
engine::Task<> ServerConnectionFlow::Run() {
    if (!task) task = ServerConnectionFlowTask();
    const auto run = *task;
    co_await AsyncUtil::WhenTrue([run] { return run.IsDone(); });
    OnServerConnectionComplete.Raise(run.IsSucceeded());
    if (run.IsFaulted()) std::rethrow_exception(run.Error());
}

engine::Task<> ServerConnectionFlow::ServerConnectionFlowTask() {
    try {
        co_await ConnectLogInAndStart();
    } catch (const std::exception& error) {
        // Told before the rethrow, so by the time Run sees the task as done, RunFailure no longer
        // says None for a failed run.
        TellTheFailure(error.what());
        throw;
    }
}

engine::Task<> ServerConnectionFlow::ConnectLogInAndStart() {
    auto* server = Server::Instance();
    if (!server) throw std::runtime_error("The game-server client is gone.");
    if (!server->IsConnected()) {
        try {
            co_await server->Connect();
        } catch (const std::exception&) {
            // Whatever Connect throws is reported as a missing configuration; its own text is
            // dropped.
            failure = Failure::NoConfiguration;
            throw std::runtime_error("Unable to configure server connection.");
        }
        co_await AsyncUtil::WhenTrue([server] { return server->IsConnected(); });
    }
    if (!server->IsLoggedIn()) co_await LogIn(server);

    // The flow ends with the bundle, or fails when the bundle cannot be unpacked or the connection is
    // lost before it comes.
    auto outcome = std::make_shared<Outcome>();
    // What the flow hears while it waits, for as long as this step runs.
    engine::Lifetime waiting;
    auto* table = server->Response();
    if (!table) throw std::runtime_error("The game-server client is gone.");
    // The listeners are in place before StartUp sends the request, so an answer cannot arrive
    // unheard.
    table->OnStartup.Add(waiting, [outcome] { outcome->done = true; });
    table->OnStartupRefused.Add(waiting,
                                [this](std::int16_t code, const ServerResponseHandler::Reason& reason) {
                                    // This handler does not end the wait: the response table
                                    // raises OnStartupFailed right after a refusal, and that does.
                                    // With code 7 and reason "Closed", the refusal is stored here,
                                    // the next handler finds failure already set and keeps
                                    // StartRefused, and the box reads "Closed (code: 7)".
                                    failure = Failure::StartRefused;
                                    refusal = {code, reason.value_or("")};
                                });
    table->OnStartupFailed.Add(waiting, [this, outcome](const std::string& reason) {
        if (failure == Failure::None) failure = Failure::BadStartBundle;
        outcome->done = true;
        outcome->failure = reason;
    });
    server->OnConnectionLostEvent.Add(waiting, [this, outcome](const ServerErrorCode& code) {
        failure = Failure::ConnectionLost;
        outcome->done = true;
        outcome->failure = code.errorMessage;
    });
    if (auto* builder = server->Request()) builder->StartUp();
    co_await AsyncUtil::WhenTrue([outcome] { return outcome->done; });
    if (outcome->failure) throw std::runtime_error(*outcome->failure);
}

void ServerConnectionFlow::TellTheFailure(const std::string& reason) {
    auto& views = ClientViews::Current();
    switch (failure) {
        case Failure::LogIn:
        case Failure::ConnectionLost:
            // The log-in's box and the connection-lost box have said it already.
            return;
        case Failure::NoConfiguration:
            views.HideLoadingScreen();
            views.ShowMessageBoxAsError("Error", "Unable to find server configuration to connect.", "OK",
                                        nullptr);
            return;
        case Failure::StartRefused:
            views.HideLoadingScreen();
            views.ShowMessageBoxAsError("Error", fmt::format("{} (code: {})", refusal.reason, refusal.code),
                                        "OK", nullptr);
            return;
        case Failure::BadStartBundle:
            views.HideLoadingScreen();
            views.ShowSevereError(reason);
            return;
        case Failure::None:
            // An error that no handler classified, such as a log-in without an account, is
            // recorded as Other and shown with its own text.
            failure = Failure::Other;
            [[fallthrough]];
        case Failure::Other:
            views.HideLoadingScreen();
            views.ShowMessageBoxAsError("Error", reason, "OK", nullptr);
            return;
    }
}

engine::Task<> ServerConnectionFlow::LogIn(Server* server) {
    auto& root = Corvel2::Instance();
    if (!root.loginConfig) throw std::runtime_error("Error logging in: no account to log in with.");
    auto outcome = std::make_shared<Outcome>();
    engine::Lifetime waiting;
    server->OnLoginEvent.Add(waiting, [outcome](bool success, const std::string& reason) {
        outcome->done = true;
        if (!success) outcome->failure = "Error logging in: " + reason;
    });
    // Sent after the listener is added. OnServerLogin, listening since Awake, records the failure
    // and shows the box for the same event; the listener here only ends the wait.
    server->Login(&*root.loginConfig);
    co_await AsyncUtil::WhenTrue([outcome] { return outcome->done; });
    if (outcome->failure) throw std::runtime_error(*outcome->failure);
}

void ServerConnectionFlow::OnServerLogin(bool success, const std::string& reason) {
    if (success) return;
    failure = Failure::LogIn;
    auto& views = ClientViews::Current();
    views.HideLoadingScreen();
    // A server that is away or failing says nothing of the account: it is asked for again only when the
    // server turned it away.
    if (Server::InstanceExists() && Server::Instance()->LoginRefused()) LoginConfig::Clear();
    views.ShowMessageBoxAsError("Error", reason, "OK", nullptr);
}

void ServerConnectionFlow::OnFoundIncompleteBattle(const InstanceRef& instanceRef,
                                                   const std::string& instanceContentID) {
    if (instanceContentID.empty()) return;
    // The instance's name comes from the world folder, which the app can add through the lookup; without
    // it the message names no place.
    std::string message = "A battle has been automatically lost.";
    if (const auto& lookup = InstanceNameLookup::Current()) {
        if (const auto name = lookup(instanceRef, instanceContentID))
            message = fmt::format("A battle has been automatically lost in {}", *name);
    }
    // Only queued here; the views are looked up when the action runs, and the message is held by
    // copy.
    uiActionList.emplace_back(
        [message] { ClientViews::Current().ShowMessageBoxInScene("Battle", message, "OK"); });
}

void ServerConnectionFlow::DisplayPendingUIResponses() {
    // Runs over a copy, so an action that causes another message to be queued cannot invalidate
    // the loop.
    const auto actions = uiActionList;
    for (const auto& action : actions) action();
}

}  // namespace corvel
