#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class InputField;
}

namespace corvel {

class MessageBoxUIAsset;
class StandardCorvelButtonSpawnerBehaviour;

/// The support ticket form, posted to the web site's support page with the character's name and id.
class SupportWindowUIAsset final : public WindowUIAsset<SupportWindowUIAsset> {
public:
    static constexpr const char* SCENE = "SupportWindow";
    static std::shared_ptr<SupportWindowUIAsset> CreateAndShowInScene() { return Show(); }
    /// Above every scene window, from the severe-error box.
    static std::shared_ptr<SupportWindowUIAsset> CreateAndShowAsError() { return ShowOnErrorStack(); }
};

class SupportWindow final : public UIAssetRoot<SupportWindowUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

    engine::Task<> SendSupportTicket();

protected:
    void OnSetup() override;

private:
    /// On the window's own stack, so that it comes above the window's click blocker.
    static std::shared_ptr<MessageBoxUIAsset> ShowOnStackOf(const SupportWindowUIAsset& window,
                                                            std::string title, std::string message);

    engine::Widget<engine::InputField> yourNameText{this, "YourName"};

    engine::Widget<engine::InputField> emailText{this, "Email"};

    engine::Widget<engine::InputField> playerNameText{this, "PlayerName"};

    engine::Widget<engine::InputField> playerIDText{this, "PlayerID"};

    engine::Widget<engine::InputField> descriptionText{this, "Description"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> submitButton{this, "Submit"};
};

}  // namespace corvel
