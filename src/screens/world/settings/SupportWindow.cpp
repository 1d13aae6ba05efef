/*
 * Fills in the support form, sends it as a web form post and reports the outcome in a message box.
 * The Submit action starts SendSupportTicket, a coroutine that checks the fields, posts them,
 * waits behind the loading screen and then sorts the reply with ReadAnswer. A box about an empty
 * field leaves the form open for correction. After a post, closing the box also closes the form,
 * whatever the outcome was.
 */
#include "screens/world/settings/SupportWindow.h"

#include <boost/json.hpp>

#include "client/root/AppInfo.h"
#include "client/root/Corvel2.h"
#include "client/server/WebTransport.h"
#include "data/PlayerState.h"
#include "engine/platform/Url.h"
#include "engine/scene/Fields.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "foundation/async/AsyncUtil.h"
#include "foundation/json/JsonValue.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

/// {"success": true} or {"success": false, "error": reason}; anything else is no answer.
std::optional<std::pair<bool, std::string>> ReadAnswer(std::string_view text) {
    // Parsing may throw on text that isn't JSON, such as an HTML error page. The catch turns that
    // into the same empty result as a reply without a usable "success".
    try {
        const auto value = JsonValue::Parse(text);
        const auto* object = value.if_object();
        const auto* success = object ? object->if_contains("success") : nullptr;
        // The type is checked as well as the key: {"success": "true"} holds a string, so it counts
        // as no answer.
        if (!success || !success->is_bool()) return std::nullopt;
        // The reason is optional: {"success": false} gives the pair false and "", and so does an
        // "error" that isn't a string.
        const auto* error = object->if_contains("error");
        return std::pair{success->as_bool(),
                         error && error->is_string() ? std::string(error->as_string()) : std::string()};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void SupportWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    // An action is a plain callback and can't wait for a coroutine, so the task is handed to
    // RunAsynchronously.
    fields.Action("Submit", [this] { AsyncUtil::RunAsynchronously(SendSupportTicket()); });
}

void SupportWindow::OnSetup() {
    const auto& character = PlayerState::Current().character;
    // An absent name or id shows as an empty field here, while the ticket itself says "missing".
    playerNameText->SetText(character.Name.value_or(""));
    playerIDText->SetText(character.PlayerID.value_or(""));
    yourNameText->ActivateInputField();
}

std::shared_ptr<MessageBoxUIAsset> SupportWindow::ShowOnStackOf(const SupportWindowUIAsset& window,
                                                                std::string title, std::string message) {
    // The manager's existence is tested first, so Instance() is not dereferenced without one. The
    // stacks are compared by address: it must be the very same stack, not an equal one.
    const bool onErrors =
        UIManager::InstanceExists() && window.EnclosingStack() == &UIManager::Instance()->ErrorStack();
    return onErrors
               ? MessageBoxUIAsset::ShowAsError(std::move(title), std::move(message), "OK")
               : MessageBoxUIAsset::ShowInScene(std::move(title), std::move(message), "OK", std::nullopt);
}

engine::Task<> SupportWindow::SendSupportTicket() {
    // The texts are copied before the first wait, so the ticket holds what stood in the fields at
    // the press.
    const std::string name = yourNameText->GetText();
    const std::string email = emailText->GetText();
    const std::string description = descriptionText->GetText();
    // Only the first gap is named: with both name and email empty, the box asks for the name, and
    // the email comes up at the next press.
    const char* missing = name.empty()          ? "Please enter your name"
                          : email.empty()       ? "Please enter your email"
                          : description.empty() ? "Please enter a description"
                                                : nullptr;
    if (missing) {
        MessageBoxUIAsset::ShowAsError("Error", missing, "OK");
        co_return;
    }
    // This pointer keeps the window asset alive across the wait. After the wait the code uses only
    // locals and static functions, none of the form's widgets; keep it so, as the form may be gone
    // by then.
    auto window = TypedAsset();
    if (!window) co_return;
    const auto& character = PlayerState::Current().character;
    // Encoding keeps characters such as & and = in a description from being read as field
    // separators. It must agree with the Content-Type header sent below.
    const std::string body = engine::FormEncode({{"name", name},
                                                 {"email", email},
                                                 {"playerName", character.Name.value_or("missing")},
                                                 {"playerID", character.PlayerID.value_or("missing")},
                                                 {"description", description}});
    auto request = WebTransport::Current().Post(Corvel2::Instance().appInfo().SUPPORT_URL(),
                                                std::vector<std::uint8_t>(body.begin(), body.end()),
                                                {{"Content-Type", "application/x-www-form-urlencoded"}});
    LoadingScreen::Show(request);
    // The lambda captures the request by value and so shares ownership of it while it is polled.
    co_await AsyncUtil::WhenTrue([request] { return request->IsDone(); });
    // The loading screen is given back before any box is opened, on failure as on success.
    LoadingScreen::Release(request);

    std::shared_ptr<MessageBoxUIAsset> box;
    // The order matters: the reply text is read only when the transport reports no error. The
    // error is escaped so that markup in it shows as plain text.
    if (const auto error = request->Error(); !error.empty()) {
        box = MessageBoxUIAsset::ShowAsError("Error", engine::RichText::Escape(error), "OK");
    } else if (const auto answer = ReadAnswer(request->Text()); !answer) {
        box = MessageBoxUIAsset::ShowAsError(
            "Error", "The support page gave no answer. Please try again later.", "OK");
    } else if (answer->first) {
        box = ShowOnStackOf(*window, "Success", "Support ticket submitted");
    } else {
        // The page's own words, shown as written.
        box = MessageBoxUIAsset::ShowAsError("Error", engine::RichText::Escape(answer->second), "OK");
    }
    // The handler holds its own pointer to the window, so the window can still be closed after
    // this coroutine has ended.
    box->OnCloseEvent.Add(window, [window] { window->Close(); });
}

}  // namespace corvel
