#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/world/InstanceRef.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "foundation/scene/Singleton.h"

namespace corvel {

class Server;

/// Finds the map name of an instance for the start-up messages; the world folder installs it.
struct InstanceNameLookup {
    using Function = std::function<std::optional<std::string>(const InstanceRef&, const std::string&)>;
    static Function& Current();
};

/// Brings the client from nothing to a playable state: the server's address when none is held, a log-in
/// when no session is, then "start" and the unpacking of its bundle. A failure at any step, a lost
/// connection included, ends the flow with false.
class ServerConnectionFlow final : public Singleton<ServerConnectionFlow> {
public:
    /// Runs the flow once per object; a second call waits for the same run and reports again.
    engine::Task<> Run();
    /// Shows the messages that the start bundle caused, in the order they came; the list is kept.
    void DisplayPendingUIResponses();

    /// How the run failed, once it has. The player has been told in one box whatever the failure; a bad
    /// start bundle is a fault of the server's data that a new run would only meet again.
    enum class Failure { None, NoConfiguration, LogIn, StartRefused, BadStartBundle, ConnectionLost, Other };
    Failure RunFailure() const { return failure; }
    /// Whether the run has ended, well or not.
    bool HasEnded() const { return task && task->IsDone(); }

    void OnServerLogin(bool success, const std::string& reason);
    void OnFoundIncompleteBattle(const InstanceRef& instanceRef, const std::string& instanceContentID);

    engine::Event<bool> OnServerConnectionComplete;

protected:
    void Awake() override;
    void HandleDestroyed() override;

private:
    engine::Task<> ServerConnectionFlowTask();
    engine::Task<> ConnectLogInAndStart();
    static engine::Task<> LogIn(Server* server);
    /// Shows the one box that names the failure, unless the log-in or the lost connection showed it.
    void TellTheFailure(const std::string& reason);

    struct Refusal {
        std::int16_t code = 0;
        std::string reason;
    };

    std::optional<engine::Task<>> task;
    Failure failure = Failure::None;
    Refusal refusal;
    std::vector<std::function<void()>> uiActionList;
};

}  // namespace corvel
