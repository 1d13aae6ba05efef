#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "ui/assets/AbstractWindowedUIAsset.h"

namespace corvel {

/// The standard dialog: a title, a message, an OK button and an optional cancel button, in the engine
/// scene "MessageBox". Error boxes go on the error stack, others on the current scene's windows. Every
/// show returns the box so that the caller can follow its OK, cancel and close events; a box is never
/// reused, and a caller tests CurrentState() == Disposed to learn that it is gone.
class MessageBox;

class MessageBoxUIAsset final : public WindowUIAsset<MessageBoxUIAsset> {
public:
    static constexpr const char* SCENE = "MessageBox";
    static constexpr std::string_view ERROR_TITLE = "Error";

    // The message is mark-up; callers escape outside text in it (engine::RichText::Escape).
    static std::shared_ptr<MessageBoxUIAsset> ShowAsError(std::string title, std::string message,
                                                          std::optional<std::string> button);
    /// "Error" with "{reason} (code: {code})"; the server's reason is shown as written.
    static std::shared_ptr<MessageBoxUIAsset> ShowAsError(std::int16_t errorCode,
                                                          std::string_view errorReason);
    static std::shared_ptr<MessageBoxUIAsset> ShowInScene(std::string title, std::string message,
                                                          std::optional<std::string> button,
                                                          std::optional<std::string> cancelButton);
    /// A severe data error with a "Support" button that opens the support form.
    static std::shared_ptr<MessageBoxUIAsset> ShowAsSupportPromptError(std::string_view errorMessage);
    static std::shared_ptr<MessageBoxUIAsset> ShowAsNotYetImplemented(std::optional<std::string> description);
    /// What the support prompt's button opens; the application sets it.
    static void SetSupportWindowOpener(std::function<void()> open);

    const std::string& TitleText() const { return titleText; }
    const std::string& MessageText() const { return messageText; }
    const std::optional<std::string>& Button() const { return button; }
    const std::optional<std::string>& CancelButton() const { return cancelButton; }
    // Texts show at once when a content is bound, else when the content is next set up.
    void SetTitleText(std::string value);
    void SetMessageText(std::string value);
    void SetButton(std::optional<std::string> value);
    void SetCancelButton(std::optional<std::string> value);
    /// The content that shows this box; its set-up runs again after each text write.
    void BindMessageBox(MessageBox* content);

    void CallOnOkayEvent() { OnOkayEvent.Raise(); }
    void CallOnCancelEvent() { OnCancelEvent.Raise(); }
    /// Raises the close event, then drops every listener of the three events.
    void CallOnCloseEvent();
    void RemoveListeners();

    /// The window close, then the close event.
    void Close() override;

    engine::Event<> OnCloseEvent;
    engine::Event<> OnOkayEvent;
    engine::Event<> OnCancelEvent;

private:
    static std::shared_ptr<MessageBoxUIAsset> Make(std::string title, std::string message,
                                                   std::optional<std::string> button,
                                                   std::optional<std::string> cancelButton);
    void Refresh();

    engine::Ref<engine::Component> messageBox;  // A MessageBox.
    std::string titleText;
    std::string messageText;
    std::optional<std::string> button = "OK";
    std::optional<std::string> cancelButton;
};

}  // namespace corvel
