#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "screens/world/start/FocusOrder.h"
#include "screens/world/start/LocalLoginScene.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class InputField;
class Selectable;
}  // namespace corvel::engine

namespace corvel {

class CreateLogin;
class StandardCorvelButtonSpawnerBehaviour;

/// Removes blanks, tabs and line breaks from both ends; the name and password as the server knows them.
std::string TrimmedField(const std::string& text);
/// The control inside a standard button's current clone, for the focus order.
engine::Selectable* SelectableOf(StandardCorvelButtonSpawnerBehaviour* button);

/// The log-in form: a user name, a password, the log-in button and the way to the account form, which
/// leads back here. Once the player logs in it stays disabled; start-up goes on from there.
class LocalLogin final : public UIAssetRoot<LocalLoginScene> {
public:
    void Describe(engine::Fields& fields) override;

    void Login();
    void ShowCreateLogin();
    /// Hides the account form and shows this one again, its name field focused.
    void ShowLoginForm();

protected:
    void OnSetup() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetFormEnabled(bool enabled);

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> loginButton{this, "LoginButton"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> createButton{this, "CreateAccountButton"};
    engine::Widget<engine::InputField> username{this, "Username"};
    engine::Widget<engine::InputField> password{this, "Password"};
    engine::Ref<CreateLogin> createLogin;
    FocusOrder controls;
    bool loggedIn = false;
};

}  // namespace corvel
