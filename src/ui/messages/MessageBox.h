#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "engine/ui/text/Text.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

/// The content of a message box: it shows the box's title, message and button texts, and its buttons
/// raise the box's OK or cancel event and then close it. Over another window it stands low enough for
/// both titles to read.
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
    void OnRectSizeChanged() override;
    void LateUpdate() override;

private:
    /// Lowers the frame from where the scene puts it until its title plate clears the title plates of the
    /// windows shown with it, keeping the frame on its canvas. False while the frame is not built yet.
    bool StandClearOfOtherTitles();

    /// Places the box if it is due, at the end of the layout step; again in the next if it cannot yet.
    void PlaceWhenLaidOut();

    bool placementDue = false;
    bool placementQueued = false;
    std::optional<glm::vec2> restingPosition;
    engine::Ref<WindowFrameSpawner> windowFrame;
    engine::Ref<engine::Text> message;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> okButton;
    engine::Ref<StandardCorvelButtonSpawnerBehaviour> cancelButton;
};

}  // namespace corvel
