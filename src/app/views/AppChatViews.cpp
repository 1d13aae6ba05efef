#include "app/views/AppChatViews.h"

#include <memory>
#include <utility>

#include "engine/text/RichText.h"
#include "screens/world/settings/AgreementWindow.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel {

void AppChatViews::ShowChoiceInScene(const std::string& title, const std::string& message,
                                     const std::string& ok, const std::string& cancel,
                                     std::function<void()> onOk, std::function<void()> onCancel) {
    // The message names another player, whose name is never read as mark-up.
    auto box = MessageBoxUIAsset::ShowInScene(title, engine::RichText::Escape(message), ok,
                                              cancel.empty() ? std::nullopt : std::optional(cancel));
    // Exactly one of the two runs: the close button counts as cancelling.
    auto pending = std::make_shared<std::pair<std::function<void()>, std::function<void()>>>(
        std::move(onOk), std::move(onCancel));
    box->OnOkayEvent.Add([pending] {
        auto run = std::exchange(pending->first, nullptr);
        pending->second = nullptr;
        if (run) run();
    });
    const auto cancelled = [pending] {
        auto run = std::exchange(pending->second, nullptr);
        pending->first = nullptr;
        if (run) run();
    };
    box->OnCancelEvent.Add(cancelled);
    box->OnCloseEvent.Add(cancelled);
}

bool AppChatViews::IsInBattle() const {
    if (!UIManager::InstanceExists()) return false;
    const auto& scene = UIManager::Instance()->CurrentScene();
    return scene && scene->SceneName() == "Battle";
}

void AppChatViews::ShowAgreement(const std::string& title, const std::string& text,
                                 std::function<void()> onAgreed) {
    auto window = AgreementWindowAsset::CreateAndShowInScene(title, text);
    if (onAgreed) window->OnAgreed.Add([onAgreed = std::move(onAgreed)] { onAgreed(); });
}

}  // namespace corvel
