/*
 * Builds message boxes, shows them and keeps the content on screen in step with their texts. The
 * static show forms go through one maker and then call the base class, which takes the box by the
 * error or the scene route. The text setters store the value and set the bound content up again.
 * Closing runs the base close first, then raises the close event and drops the listeners, so
 * subscriptions end with the box.
 */
#include "ui/messages/MessageBoxUIAsset.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/text/RichText.h"
#include "ui/messages/MessageBox.h"

namespace corvel {

namespace {
// A type of its own lets the application find the function by type, as a service.
struct SupportWindowOpener {
    std::function<void()> open;
};

}  // namespace

std::shared_ptr<MessageBoxUIAsset> MessageBoxUIAsset::Make(std::string title, std::string message,
                                                           std::optional<std::string> button,
                                                           std::optional<std::string> cancelButton) {
    auto box = std::make_shared<MessageBoxUIAsset>();
    box->titleText = std::move(title);
    box->messageText = std::move(message);
    // An empty optional replaces the member's default "OK", so a caller that passes none gets no
    // OK text.
    box->button = std::move(button);
    box->cancelButton = std::move(cancelButton);
    box->SetGoalState(UIAssetState::Ready);
    return box;
}

std::shared_ptr<MessageBoxUIAsset> MessageBoxUIAsset::ShowAsError(std::string title, std::string message,
                                                                  std::optional<std::string> button) {
    auto box = Make(std::move(title), std::move(message), std::move(button), std::nullopt);
    // The qualified name is needed: the static overloads of this class hide the base method.
    box->AbstractWindowedUIAsset::ShowAsError();
    return box;
}

std::shared_ptr<MessageBoxUIAsset> MessageBoxUIAsset::ShowAsError(std::int16_t errorCode,
                                                                  std::string_view errorReason) {
    // The reason is escaped because the message is mark-up. Reason "Name taken" with code 12 reads
    // "Name taken (code: 12)".
    return ShowAsError(std::string(ERROR_TITLE),
                       fmt::format("{} (code: {})", engine::RichText::Escape(errorReason), errorCode), "OK");
}

std::shared_ptr<MessageBoxUIAsset> MessageBoxUIAsset::ShowInScene(std::string title, std::string message,
                                                                  std::optional<std::string> button,
                                                                  std::optional<std::string> cancelButton) {
    auto box = Make(std::move(title), std::move(message), std::move(button), std::move(cancelButton));
    box->AbstractWindowedUIAsset::ShowInScene();
    return box;
}

std::shared_ptr<MessageBoxUIAsset> MessageBoxUIAsset::ShowAsSupportPromptError(
    std::string_view errorMessage) {
    auto box = ShowAsError(std::string(ERROR_TITLE),
                           fmt::format("A severe error has occurred:\n\n{}\n\nPlease contact support.",
                                       engine::RichText::Escape(errorMessage)),
                           "Support");
    box->OnOkayEvent.Add([] {
        // The opener is looked up when OK is raised, so it may be set after the box is shown.
        // Without one, nothing opens.
        auto* opener = engine::Application::Current().FindService<SupportWindowOpener>();
        if (opener && opener->open) opener->open();
    });
    return box;
}

std::shared_ptr<MessageBoxUIAsset> MessageBoxUIAsset::ShowAsNotYetImplemented(
    std::optional<std::string> description) {
    // "TODO" is the title the player sees on a feature that the game does not offer yet.
    return ShowAsError("TODO", description.value_or("Not yet implemented"), "OK");
}

void MessageBoxUIAsset::SetSupportWindowOpener(std::function<void()> open) {
    engine::Application::Current().Service<SupportWindowOpener>().open = std::move(open);
}

void MessageBoxUIAsset::CallOnCloseEvent() {
    // Raising comes before clearing, or the close listeners would be dropped unheard.
    OnCloseEvent.Raise();
    RemoveListeners();
}

void MessageBoxUIAsset::RemoveListeners() {
    OnCloseEvent.Clear();
    OnOkayEvent.Clear();
    OnCancelEvent.Clear();
}

void MessageBoxUIAsset::Close() {
    // This share keeps the box alive if the base close releases the last other owner, since the
    // event call below still uses its members. The box must already be owned by a shared_ptr.
    auto keep = shared_from_this();
    AbstractWindowedUIAsset::Close();
    CallOnCloseEvent();
}

void MessageBoxUIAsset::SetTitleText(std::string value) {
    titleText = std::move(value);
    Refresh();
}

void MessageBoxUIAsset::SetMessageText(std::string value) {
    messageText = std::move(value);
    Refresh();
}

void MessageBoxUIAsset::SetButton(std::optional<std::string> value) {
    button = std::move(value);
    Refresh();
}

void MessageBoxUIAsset::SetCancelButton(std::optional<std::string> value) {
    cancelButton = std::move(value);
    Refresh();
}

void MessageBoxUIAsset::BindMessageBox(MessageBox* content) {
    messageBox = engine::Ref<engine::Component>(content);
}

void MessageBoxUIAsset::Refresh() {
    // With no content bound the cast gives null, and the new value just stays stored.
    if (auto* content = dynamic_cast<MessageBox*>(messageBox.Get())) content->Setup(SharedWindow());
}

}  // namespace corvel
