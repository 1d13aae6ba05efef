/*
 * Carries the log-in values to the form and the form's answer back to the caller. Show creates and
 * loads the scene, and Back passes the request on to the account form.
 */
#include "screens/world/start/LocalLoginScene.h"

#include "engine/scene/Node.h"
#include "screens/world/start/CreateLogin.h"
#include "ui/UIManager.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

LocalLoginScene::LocalLoginScene(std::string username, std::string password)
    : GameScene(SCENE), username(std::move(username)), password(std::move(password)) {}

std::shared_ptr<LocalLoginScene> LocalLoginScene::Show(std::string username, std::string password) {
    auto scene = std::make_shared<LocalLoginScene>(std::move(username), std::move(password));
    UIManager::Instance()->LoadGameScene(scene);
    return scene;
}

void LocalLoginScene::Back() {
    // The root may not exist yet, in which case there is no form to ask.
    auto* root = PlaceholderIfMade();
    // CreateLogin decides for itself whether it may leave, so a request already sent isn't dropped
    // here.
    if (auto* form = root ? root->Owner().GetComponentInChildren<CreateLogin>() : nullptr) form->Back();
}

}  // namespace corvel
