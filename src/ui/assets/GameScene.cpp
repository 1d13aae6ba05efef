/*
 * Sets up a game scene with its content handler and its own window stack, starts its music when it
 * is pushed, and takes the windows down before the scene itself is disposed of.
 */
#include "ui/assets/GameScene.h"

#include "engine/core/Application.h"
#include "ui/UIManager.h"
#include "ui/assets/SceneTransitionHandler.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel {

namespace {
struct MainThemePlayer {
    std::function<void()> play;
};
}  // namespace

GameScene::GameScene(std::string name, std::shared_ptr<IUIAssetStateTransitionHandler> handler)
    : AbstractUIAsset(UIAssetState::Ready), sceneName(std::move(name)) {
    // The name has been moved into sceneName by now, so only the member may be read here.
    if (!handler)
        handler = std::make_shared<LoadingScreenTransitionHandlerWrapper>(
            std::make_shared<SceneTransitionHandler>(sceneName));
    SetTransitionHandler(std::move(handler));
    windowStack = std::make_unique<UIStack<IWindowedUIAsset>>("Windows in \"" + sceneName + "\" scene");
    if (auto* manager = UIManager::Instance()) windowStack->SetParent(&manager->WindowStack());
}

GameScene::~GameScene() = default;

void GameScene::OnPushed() {
    AbstractUIAsset::OnPushed();
    PlayMusic();
}

void GameScene::PlayMusic() {
    // Without a registered player, or with an empty function, the scene stays silent; calling an
    // empty std::function would throw.
    if (auto* player = engine::Application::Current().FindService<MainThemePlayer>(); player && player->play)
        player->play();
}

void GameScene::SetMainThemePlayer(std::function<void()> play) {
    engine::Application::Current().Service<MainThemePlayer>().play = std::move(play);
}

engine::Routine GameScene::Dispose() {
    return DisposeScene();
}

engine::Routine GameScene::DisposeScene() {
    windowStack->Clear();
    if (auto* node = windowStack->TransformIfMade()) engine::Application::Current().Destroy(*node);
    // Comes last because BaseDispose stops the stepping routine that runs this one.
    co_yield BaseDispose();
}

}  // namespace corvel
