#pragma once

#include <memory>
#include <string>

#include "client/server/Server.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "screens/world/start/FocusOrder.h"

namespace corvel::engine {
class InputField;
}

namespace corvel {

class LocalLogin;
class StandardCorvelButtonSpawnerBehaviour;
struct ServerErrorCode;
class UserCreateRequest;

/// The account form beside the log-in form: a name, the password twice and the administrator password
/// that allows accounts to be made. It connects first, checks the fields, sends the account, and on
/// success stores the new log-in and starts the game over with it. Back (its button, or Escape) leaves
/// it for the log-in form, but while the account is on its way.
class CreateLogin final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void Create();
    /// Goes back to the log-in form, dropping a connection attempt that it waits for; nothing while the
    /// server has the account.
    void Back();

protected:
    void Start() override;
    /// Shown again after a way back: the name field has the keyboard, as at the first showing.
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnConnected(bool success, const std::string& reason);
    void OnCreated(const std::string& command, const Server::Payload& parameters);
    void OnTransportFailed(const ServerErrorCode& code);
    void StopWaitingForAnswer();
    void SetFormEnabled(bool enabled);

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> createButton{this, "CreateButton"};
    // The log-in form lies beside this one in the scene, not below it.
    engine::Ref<LocalLogin> loginForm;
    engine::Widget<engine::InputField> username{this, "NewUsername"};
    engine::Widget<engine::InputField> password{this, "NewPassword"};
    engine::Widget<engine::InputField> reenterPassword{this, "ReenterPassword"};
    engine::Widget<engine::InputField> adminPassword{this, "AdminPassword"};
    FocusOrder controls;
    /// From the press until the answer or the failure: a second press sends nothing.
    bool busy = false;
    /// The request in flight, which holds the loading screen until its answer or the failure.
    std::shared_ptr<UserCreateRequest> sent;
    /// The server's answer to the account just sent, and the loss of the connection meanwhile.
    engine::Lifetime waiting;
};

}  // namespace corvel
