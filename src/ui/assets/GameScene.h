#pragma once

#include <memory>
#include <string>

#include "ui/assets/AbstractUIAsset.h"
#include "ui/stacks/UIStack.h"

namespace corvel {

/// The asset of a whole screen (a map, a town, a battle): its content is an engine scene loaded behind
/// the loading screen, and it owns the stack of its windows and chooses its music.
class GameScene : public AbstractUIAsset {
public:
    /// Without a handler the scene's content loads by name behind the loading screen.
    explicit GameScene(std::string sceneName,
                       std::shared_ptr<IUIAssetStateTransitionHandler> handler = nullptr);
    ~GameScene() override;

    UIStack<IWindowedUIAsset>& WindowStack() { return *windowStack; }
    const std::string& SceneName() const { return sceneName; }

    /// What the Back button does when no window is open.
    virtual void Back() = 0;
    /// Plays the main theme; scenes with music of their own override it.
    virtual void PlayMusic();

    /// Closes every window, topmost first, and drops the window stack's object before the base dispose.
    engine::Routine Dispose() override;

    /// The music player, set by the application: the framework does not know the audio players.
    static void SetMainThemePlayer(std::function<void()> play);

protected:
    void OnPushed() override;
    bool KeepsGoalOutsideStack() const override { return true; }

private:
    engine::Routine DisposeScene();

    std::string sceneName;
    std::unique_ptr<UIStack<IWindowedUIAsset>> windowStack;
};

}  // namespace corvel
