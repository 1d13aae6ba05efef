#include "screens/world/start/LocalLoginScene.h"

#include "engine/core/Log.h"
#include "ui/UIManager.h"

namespace corvel {

LocalLoginScene::LocalLoginScene(std::string username, std::string password)
    : GameScene(SCENE), username(std::move(username)), password(std::move(password)) {}

std::shared_ptr<LocalLoginScene> LocalLoginScene::Show(std::string username, std::string password) {
    auto scene = std::make_shared<LocalLoginScene>(std::move(username), std::move(password));
    UIManager::Instance()->LoadGameScene(scene);
    return scene;
}

void LocalLoginScene::Back() {
    engine::Log::Error("Back is not implemented on the log-in screen.");
}

}  // namespace corvel
