#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/text/Text.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

/// The content of a message box: it shows the box's title, message and button texts, and its buttons
/// raise the box's OK or cancel event and then close it.
class MessageBox final : public UIAssetRoot<MessageBoxUIAsset> {
public:
    void Describe(engine::Fields& fields) override;

    void Okay();
    void Cancel();

    StandardCorvelButtonSpawnerBehaviour* OkButton() const { return okButton.Get(); }
    StandardCorvelButtonSpawnerBehaviour* CancelButton() const { return cancelButton.Get(); }
    engine::Text* Message() const { return message.Get(); }

protected:
    void OnSetup() override;

private:
    engine::Ref<WindowFrameSpawner> windowFrame;
    engine::Ref<engine::Text> message;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> okButton;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> cancelButton;
};

}  // namespace corvel
