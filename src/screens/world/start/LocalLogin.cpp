/*
 * Runs the log-in form and switches between it and the account form. OnSetup fills in the known
 * user name, and Login passes the trimmed values to the scene's OnLogin, where the form's part
 * ends. Only one of the two forms is meant to be active: ShowCreateLogin and ShowLoginForm turn
 * one on and the other off. TrimmedField and SelectableOf also serve the account form, so both
 * forms treat input and focus alike.
 */
#include "screens/world/start/LocalLogin.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Selectable.h"
#include "screens/world/start/CreateLogin.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

std::string TrimmedField(const std::string& text) {
    constexpr std::string_view BLANKS = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(BLANKS);
    // An empty text, or one of blanks alone, has no first character to keep and gives an empty
    // string.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(BLANKS);
    // For "  ann b " the first kept index is 2 and the last is 6, so 6 - 2 + 1 = 5 characters
    // remain: "ann b". Blanks inside the text stay.
    return text.substr(first, last - first + 1);
}

engine::Selectable* SelectableOf(StandardCorvelButtonSpawnerBehaviour* button) {
    // The button may have no spawner or no clone yet. The null result is expected by
    // FocusOrder::Focus, which then focuses nothing.
    if (!button || !button->Spawner()) return nullptr;
    auto* instance = button->Spawner()->InstanceNode();
    return instance ? instance->GetComponentInChildren<engine::Selectable>() : nullptr;
}

void LocalLogin::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("createLogin", createLogin);
    fields.Action("Login", [this] { Login(); });
    fields.Action("ShowCreateLogin", [this] { ShowCreateLogin(); });
}

void LocalLogin::OnSetup() {
    auto scene = TypedAsset();
    if (!scene) return;
    username->SetText(scene->Username());
    // The stored password is a digest, itself the secret: it is never shown, nor digested again.
    password->SetText("");
    // Lookups rather than pointers, because the buttons' inner controls are found through their
    // current clones.
    controls.Set({[this] { return static_cast<engine::Selectable*>(username.Get()); },
                  [this] { return static_cast<engine::Selectable*>(password.Get()); },
                  [this] { return SelectableOf(loginButton.Get()); },
                  [this] { return SelectableOf(createButton.Get()); }});
    controls.NextControl();
}

void LocalLogin::Update() {
    if (!loggedIn) controls.HandleTab();
}

void LocalLogin::Login() {
    if (loggedIn) return;
    const auto name = TrimmedField(username->GetText());
    const auto secret = TrimmedField(password->GetText());
    // Checked after trimming: a name of blanks alone would reach the server as nothing.
    if (name.empty() || secret.empty()) return;
    auto scene = TypedAsset();
    if (!scene) return;
    // Raised before the handler runs, so a second press, even one during the handler, does
    // nothing. It is not lowered again in this class, and Tab stops with it.
    loggedIn = true;
    SetFormEnabled(false);
    auto onLogin = scene->OnLogin;  // The handler may replace itself.
    onLogin(name, secret);
}

void LocalLogin::ShowCreateLogin() {
    // Without an account form the reference is empty, and only this form's own state changes.
    if (auto* form = createLogin.Get()) form->Owner().SetActive(true);
    Owner().SetActive(false);
}

void LocalLogin::ShowLoginForm() {
    if (auto* form = createLogin.Get()) form->Owner().SetActive(false);
    // The form is shown before its first control is focused, so that the focus goes to an active
    // field.
    Owner().SetActive(true);
    controls.Focus(0);
}

void LocalLogin::SetFormEnabled(bool enabled) {
    username->SetInteractable(enabled);
    password->SetInteractable(enabled);
    loginButton->SetInteractable(enabled);
    createButton->SetInteractable(enabled);
}

void LocalLogin::OnDestroy() {
    // The scene outlives its form: a log-in can no longer come from here.
    if (auto scene = TypedAsset()) scene->OnLogin = [](const std::string&, const std::string&) {};
    // The base runs last, after the scene has been reached through TypedAsset() for the final
    // time.
    UIAssetRoot::OnDestroy();
}

}  // namespace corvel
