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
#include "foundation/async/AsyncUtil.h"

namespace corvel {

namespace {

/// How one wait of the flow ended, shared between the handlers that end it and the waiting task.
struct Outcome {
    bool done = false;
    std::optional<std::string> failure;
};

}  // namespace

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
    if (Server::InstanceExists()) {
        auto* server = Server::Instance();
        server->OnLoginEvent.Remove(this, &ServerConnectionFlow::OnServerLogin);
        if (auto* table = server->Response())
            table->OnFoundIncompleteBattle.Remove(this, &ServerConnectionFlow::OnFoundIncompleteBattle);
    }
    if (Corvel2::InstanceExists())
        if (const auto& quests = Corvel2::Instance().questEvents) quests->ConnectionFlowDestroyed(*this);
    Singleton<ServerConnectionFlow>::HandleDestroyed();
}

engine::Task<> ServerConnectionFlow::Run() {
    if (!task) task = ServerConnectionFlowTask();
    const auto run = *task;
    co_await AsyncUtil::WhenTrue([run] { return run.IsDone(); });
    OnServerConnectionComplete.Raise(run.IsSucceeded());
    if (run.IsFaulted()) std::rethrow_exception(run.Error());
}

engine::Task<> ServerConnectionFlow::ServerConnectionFlowTask() {
    auto* server = Server::Instance();
    if (!server) throw std::runtime_error("The game-server client is gone.");
    if (!server->IsConnected()) {
        try {
            co_await server->Connect();
        } catch (const std::exception&) {
            throw std::runtime_error("Unable to configure server connection.");
        }
        co_await AsyncUtil::WhenTrue([server] { return server->IsConnected(); });
    }
    if (!server->IsLoggedIn()) co_await LogIn(server);

    // The flow ends with the bundle, or fails when the bundle cannot be unpacked or the connection is
    // lost before it comes.
    auto outcome = std::make_shared<Outcome>();
    auto owner = std::make_shared<int>();
    auto* table = server->Response();
    if (!table) throw std::runtime_error("The game-server client is gone.");
    table->OnStartup.Add(owner, [outcome] { outcome->done = true; });
    table->OnStartupFailed.Add(owner, [outcome](const std::string& reason) {
        outcome->done = true;
        outcome->failure = reason;
    });
    server->OnConnectionLostEvent.Add(owner, [outcome](const ServerErrorCode& code) {
        outcome->done = true;
        outcome->failure = code.errorMessage;
    });
    if (auto* builder = server->Request()) builder->StartUp();
    co_await AsyncUtil::WhenTrue([outcome] { return outcome->done; });
    if (Server::InstanceExists()) {
        if (auto* response = Server::Instance()->Response()) {
            response->OnStartup.RemoveOwner(owner.get());
            response->OnStartupFailed.RemoveOwner(owner.get());
        }
        Server::Instance()->OnConnectionLostEvent.RemoveOwner(owner.get());
    }
    if (outcome->failure) throw std::runtime_error(*outcome->failure);
}

engine::Task<> ServerConnectionFlow::LogIn(Server* server) {
    auto& root = Corvel2::Instance();
    if (!root.loginConfig) throw std::runtime_error("Error logging in: no account to log in with.");
    auto outcome = std::make_shared<Outcome>();
    auto owner = std::make_shared<int>();
    server->OnLoginEvent.Add(owner, [outcome](bool success, const std::string& reason) {
        outcome->done = true;
        if (!success) outcome->failure = "Error logging in: " + reason;
    });
    server->Login(&*root.loginConfig);
    co_await AsyncUtil::WhenTrue([outcome] { return outcome->done; });
    if (Server::InstanceExists()) Server::Instance()->OnLoginEvent.RemoveOwner(owner.get());
    if (outcome->failure) throw std::runtime_error(*outcome->failure);
}

void ServerConnectionFlow::OnServerLogin(bool success, const std::string& reason) {
    if (success) return;
    auto& views = ClientViews::Current();
    views.HideLoadingScreen();
    LoginConfig::Clear();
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
    uiActionList.emplace_back(
        [message] { ClientViews::Current().ShowMessageBoxInScene("Battle", message, "OK"); });
}

void ServerConnectionFlow::DisplayPendingUIResponses() {
    const auto actions = uiActionList;
    for (const auto& action : actions) action();
}

}  // namespace corvel
