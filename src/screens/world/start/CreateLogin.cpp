/*
 * Makes a new account in two stages, each started by the one before and finished by a server
 * event. Create opens the connection, and OnConnected checks the fields and sends the request.
 * OnCreated or OnTransportFailed then ends the wait. The flag busy is up during both stages, while
 * sent is set only during the second; Back uses that difference to cancel a connection attempt but
 * not a request. StopWaitingForAnswer is the common way out of the second stage.
 */
#include "screens/world/start/CreateLogin.h"

#include "client/platform/LoginConfig.h"
#include "client/requests/AccountRequests.h"
#include "client/requests/ParameterConstants.h"
#include "client/server/ServerErrorCode.h"
#include "engine/async/Task.h"
#include "engine/scene/Fields.h"
#include "engine/ui/controls/InputField.h"
#include "foundation/async/AsyncUtil.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/scene/SceneExtensions.h"
#include "screens/world/start/LocalLogin.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {
void ShowError(std::string message) {
    MessageBoxUIAsset::ShowAsError("Error", std::move(message), "OK");
}
}  // namespace

void CreateLogin::Describe(engine::Fields& fields) {
Component::Describe(fields);
    fields("loginForm", loginForm);
    fields.Action("Create", [this] { Create(); });
    fields.Action("Back", [this] { Back(); });
}

void CreateLogin::Start() {
    // The list holds functions, not pointers, so a control is looked up at the moment it gets the
    // focus. This matters for the button, whose inner control belongs to a clone.
    controls.Set({[this] { return static_cast<engine::Selectable*>(username.Get()); },
                  [this] { return static_cast<engine::Selectable*>(password.Get()); },
                  [this] { return static_cast<engine::Selectable*>(reenterPassword.Get()); },
                  [this] { return static_cast<engine::Selectable*>(adminPassword.Get()); },
                  [this] { return SelectableOf(createButton.Get()); }});
    controls.NextControl();
}

void CreateLogin::OnEnable() {
    // Before Start the order is not set, and Start focuses the first control itself.
    controls.Focus(0);
}

void CreateLogin::Update() {
    // Tab rests while a connection or an answer is awaited, so the focus stays put.
    if (!busy) controls.HandleTab();
}

void CreateLogin::Create() {
    if (busy) return;
    auto* server = Server::Instance();
    if (!server) return;
    // The flag and the handler both come before Connect. OnConnected clears the flag, so raising
    // it afterwards could lock the form if the result came during the call.
    busy = true;
    server->OnConnectionEvent.Add(this, &CreateLogin::OnConnected);
    AsyncUtil::RunAsynchronously(server->Connect());
}

void CreateLogin::Back() {
    // Tested before busy, which is also up while a request is out.
    if (sent) return;
    if (busy) {
        // The connection that the press asked for is no longer this form's.
        if (auto* server = Server::Instance())
            server->OnConnectionEvent.Remove(this, &CreateLogin::OnConnected);
        busy = false;
    }
    if (auto* form = loginForm.Get()) form->ShowLoginForm();
}

void CreateLogin::OnConnected(bool success, const std::string&) {
    auto* server = Server::Instance();
    // Heard once: a later connection is not this press's.
    server->OnConnectionEvent.Remove(this, &CreateLogin::OnConnected);
    // Lowered before the checks, so that a failed connection or a wrong field leaves the form
    // ready for another press. It goes up again once there is a request to send.
    busy = false;
    if (!success) return ShowError("Unable to connect to the server.");
    // The fields are read now, not at the press. They stay editable during the connection, so
    // changes made meanwhile count.
    const auto name = TrimmedField(username->GetText());
    const auto secret = TrimmedField(password->GetText());
    const auto again = TrimmedField(reenterPassword->GetText());
    const auto admin = TrimmedField(adminPassword->GetText());
    // Tested after trimming, so a field of three spaces counts as empty.
    if (name.empty() || secret.empty() || again.empty() || admin.empty())
        return ShowError("Enter all fields.");
    // Compared after trimming: "abc " and "abc" match, while "abc" and "Abc" don't.
    if (secret != again) return ShowError("Passwords don't match.");

    // The digests are what the server knows; the typed passwords go nowhere.
    auto request = std::make_shared<UserCreateRequest>(name, LoginConfig::CreatePasswordHash(name, secret),
                                                       LoginConfig::CreatePasswordHash(name, admin));
    busy = true;
    // Both handlers below are bound to this lifetime, so a single Renew in StopWaitingForAnswer
    // drops the pair. They are added before the request goes out, so that an early answer is
    // heard.
    waiting.Renew();
    server->OnDefaultResponse.Add(this, &CreateLogin::OnCreated, waiting);
    server->OnConnectionLostEvent.Add(this, &CreateLogin::OnTransportFailed, waiting);
    server->SendRequest(request);
    SetFormEnabled(false);
    // Kept because the loading screen must be released with the same request that it was shown
    // for.
    sent = request;
    LoadingScreen::Show(sent);
}

void CreateLogin::OnCreated(const std::string&, const Server::Payload& parameters) {
    // Comes first, so that the loading screen is gone before an error box or the restart.
    StopWaitingForAnswer();
    // A refusal is told by the presence of the error code, whatever its value. The pointer is
    // tested first because an answer may come without parameters.
    if (parameters && parameters->ContainsKey(ParameterConstants::ERROR_CODE)) {
        ShowError(parameters->GetUtfString(ParameterConstants::ERROR_REASON).value_or(""));
        SetFormEnabled(true);
        return;
    }
    // The fields have been disabled since the sending, so they still hold the name and password
    // that the account was made with. They are trimmed the same way, or the stored log-in would
    // differ from the account.
    const auto name = TrimmedField(username->GetText());
    auto login = LoginConfig::Load();
    login.Username = name;
    login.HashedPassword(TrimmedField(password->GetText()));
    login.Save();
    Utility::Startup();
}

// Keeps the typed text and enables the form again, so the player can press once more.
void CreateLogin::OnTransportFailed(const ServerErrorCode&) {
    StopWaitingForAnswer();
    SetFormEnabled(true);
}

void CreateLogin::StopWaitingForAnswer() {
    busy = false;
    // The next default answer is this account's; the ones after it are not.
    waiting.Renew();
    // OnDestroy also comes here, perhaps with no request out or with the loading screen already
    // gone; both are tested before the release.
    if (sent && LoadingScreen::InstanceExists()) LoadingScreen::Release(sent);
    sent.reset();
}

void CreateLogin::SetFormEnabled(bool enabled) {
    for (auto* field : {username.Get(), password.Get(), reenterPassword.Get(), adminPassword.Get()})
        if (field) field->SetInteractable(enabled);
    if (auto* button = createButton.Get()) button->SetInteractable(enabled);
}

void CreateLogin::OnDestroy() {
    // A form gone while the server answers gives the loading screen back.
    StopWaitingForAnswer();
}

}  // namespace corvel
