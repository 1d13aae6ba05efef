/*
 * Ties screen content to the asset that drives it and gives windows their way of sending requests.
 * The static Setup makes sure the content has a root component, then hands the asset to each
 * active root found; callbacks registered earlier wait in a list until that moment. The click
 * blocker is looked up once and then cached.
 */
#include "ui/assets/UIAssetRoot.h"

#include "client/ClientViews.h"
#include "client/requests/ClientRequestWithResponseHandler.h"
#include "client/server/Server.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "ui/ClickBlocker.h"
#include "ui/UIManager.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/stacks/UIStack.h"

namespace corvel {

void SendFromWindow(const std::shared_ptr<ClientRequestWithResponseHandler>& request, bool holdLoadingScreen,
                    std::function<void()> onRefused) {
    // Without a server nothing is sent, no handler is attached and onRefused does not run.
    auto* server = Server::Instance();
    if (!server) return;
    // On the request, not the window: the player learns of a refusal even when the window has closed.
    request->OnError.Add(request, [onRefused = std::move(onRefused)](
                                      std::int16_t code, const std::optional<std::string>& reason) {
        if (onRefused) onRefused();
        MessageBoxUIAsset::ShowAsError(code, reason.value_or(""));
    });
    // The error handler and the loading screen are both attached before the request goes out, so
    // an answer cannot arrive ahead of them.
    if (holdLoadingScreen) HoldLoadingScreenUntilAnswered(request);
    server->SendRequest(request);
}

// Returns 0 when nothing is left waiting: the callback was empty or has already run. Waiting
// callbacks get 1, 2, 3 and so on, so passing 0 to RemoveOnRootSetup removes nothing.
int UIAssetRoot<>::AddOnRootSetup(SetupCallback callback) {
    if (!callback) return 0;
    if (auto current = Asset()) {
        callback(current);
        return 0;
    }
    onRootSetup.push_back({++lastCallbackId, std::move(callback)});
    return lastCallbackId;
}

void UIAssetRoot<>::RemoveOnRootSetup(int id) {
    std::erase_if(onRootSetup, [id](const Waiting& waiting) { return waiting.id == id; });
}

void UIAssetRoot<>::Setup(const std::shared_ptr<IUIAsset>& value) {
    RunSetupCallbacks(value);
}

void UIAssetRoot<>::RunSetupCallbacks(const std::shared_ptr<IUIAsset>& value) {
    // The list is moved out first, so a callback that registers or removes others does not disturb
    // the loop. A moved-from vector has unspecified content, hence the explicit clear.
    auto waiting = std::move(onRootSetup);
    onRootSetup.clear();
    for (auto& entry : waiting) entry.callback(value);
}

void UIAssetRoot<>::CloseWindow() {
    // The cast gives null both for an asset that has expired and for one that is not a window;
    // either way nothing is closed.
    if (auto window = std::dynamic_pointer_cast<IWindowedUIAsset>(Asset())) window->Close();
}

ClickBlocker* UIAssetRoot<>::GetClickBlocker() {
    if (auto* cached = clickBlocker.Get()) return cached;
    ClickBlocker* found = Owner().GetComponentInChildren<ClickBlocker>(engine::Search::IncludeInactive);
    if (!found) found = ClickBlocker::MakeInCanvasOf(Owner());
    clickBlocker = engine::Ref<ClickBlocker>(found);
    return found;
}

engine::Node& UIAssetRoot<>::Setup(engine::Node& object, const std::shared_ptr<IUIAsset>& asset,
                                   bool worldPositionStays) {
    engine::Node* root = &object;
    if (!object.GetComponent<IUIAssetRoot>()) {
        GenericUIAssetRoot& generated = GenericUIAssetRoot::CreateNew("UIAssetRoot[Generated]");
        // The object's parent must be read before the object moves under the generated root;
        // afterwards it would be the generated root itself.
        generated.Owner().SetParent(object.Parent(), false);
        object.SetParent(&generated.Owner(), worldPositionStays);
        root = &generated.Owner();
    }
    for (auto* found : root->GetComponentsInChildren<IUIAssetRoot>(engine::Search::ActiveOnly))
        found->Setup(asset);
    UIManager::UpdateClickBlockerIfAny();
    return *root;
}

GenericUIAssetRoot& GenericUIAssetRoot::CreateNew(std::string name) {
    engine::Node& node = engine::Application::Current().CreateNode(std::move(name));
    // Stretched over whatever it is placed in, so that UI content under it is anchored to the screen.
    StretchOverParent(node.AddComponent<engine::RectTransform>());
    return node.AddComponent<GenericUIAssetRoot>();
}

}  // namespace corvel
