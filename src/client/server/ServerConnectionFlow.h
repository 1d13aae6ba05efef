#pragma once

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

    void OnServerLogin(bool success, const std::string& reason);
    void OnFoundIncompleteBattle(const InstanceRef& instanceRef, const std::string& instanceContentID);

    engine::Event<bool> OnServerConnectionComplete;

protected:
    void Awake() override;
    void HandleDestroyed() override;

private:
    engine::Task<> ServerConnectionFlowTask();
    static engine::Task<> LogIn(Server* server);

    std::optional<engine::Task<>> task;
    std::vector<std::function<void()>> uiActionList;
};

}  // namespace corvel
