/*
 * Answers the chat's battle question from the current scene's name and hands the agreement's
 * consent back through a callback.
 */
#include "app/views/AppChatViews.h"

#include <memory>
#include <utility>

#include "screens/world/settings/AgreementWindow.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"

namespace corvel {

bool AppChatViews::IsInBattle() const {
    if (!UIManager::InstanceExists()) return false;
    const auto& scene = UIManager::Instance()->CurrentScene();
    return scene && scene->SceneName() == "Battle";
}

void AppChatViews::ShowAgreement(const std::string& title, const std::string& text,
                                 std::function<void()> onAgreed) {
    auto window = AgreementWindowAsset::CreateAndShowInScene(title, text);
    // An empty callback is not added, since calling it when the event is raised would throw
    // std::bad_function_call.
    if (onAgreed) window->OnAgreed.Add([onAgreed = std::move(onAgreed)] { onAgreed(); });
}

}  // namespace corvel
