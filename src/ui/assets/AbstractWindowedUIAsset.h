#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ui/assets/AbstractUIAsset.h"

namespace corvel {

/// The asset of a dialog, panel or pop-up: shown on top of the current scene's windows or on the error
/// stack above everything.
class AbstractWindowedUIAsset : public AbstractUIAsset, public IWindowedUIAsset {
public:
    explicit AbstractWindowedUIAsset(UIAssetState goalState) : AbstractUIAsset(goalState) {}
    /// A window whose content is the scene file of that name, ready as soon as it is loaded.
    explicit AbstractWindowedUIAsset(std::string sceneName);

    /// On top of the goal scene's windows while a scene change runs, else of the current scene's.
    void ShowInScene();
    /// On top of the error stack.
    void ShowAsError();

    /// Leaves the stack (the way down begins), then raises OnClose, also when in no stack.
    void Close() override;
    bool NeedsClickBlocker() const override { return true; }
    /// The back key (Escape) on the topmost window: it closes, unless the window's one way out is another,
    /// such as taking its reward, which the window then does instead.
    void OnBackButtonPressed() override { Close(); }

    engine::Event<> OnClose;

protected:
    std::shared_ptr<AbstractWindowedUIAsset> SharedWindow() {
        return std::static_pointer_cast<AbstractWindowedUIAsset>(shared_from_this());
    }
};

/// What every window's asset shares: the scene named by its class's SCENE, and openers that make the asset
/// from their arguments and show it. A window's asset is then its arguments and accessors:
///
///     class CampWindowAsset final : public WindowUIAsset<CampWindowAsset> {
///     public:
///         static constexpr const char* SCENE = "Camp";
///         static std::shared_ptr<CampWindowAsset> CreateAndShowInScene() { return Show(); }
///     };
template <class Self, class Base = AbstractWindowedUIAsset>
class WindowUIAsset : public Base {
public:
    /// The base's own arguments follow the scene.
    template <class... Args>
    WindowUIAsset(Args&&... args) : Base(std::string(Self::SCENE), std::forward<Args>(args)...) {}

    /// Makes the window from the arguments and shows it on top of the current scene's windows.
    template <class... Args>
    static std::shared_ptr<Self> Show(Args&&... args) {
        auto window = std::make_shared<Self>(std::forward<Args>(args)...);
        window->ShowInScene();
        return window;
    }
    /// Makes the window and shows it on top of the error stack, above every scene window.
    template <class... Args>
    static std::shared_ptr<Self> ShowOnErrorStack(Args&&... args) {
        auto window = std::make_shared<Self>(std::forward<Args>(args)...);
        window->ShowAsError();
        return window;
    }
};

/// A window whose click blocker is chosen when it is made and whose Back raises an event.
class GenericWindowedUIAsset final : public AbstractWindowedUIAsset {
public:
    explicit GenericWindowedUIAsset(bool needsClickBlocker,
                                    std::shared_ptr<IUIAssetStateTransitionHandler> handler)
        : AbstractWindowedUIAsset(UIAssetState::Ready), needsClickBlocker(needsClickBlocker) {
        SetTransitionHandler(std::move(handler));
    }
    bool NeedsClickBlocker() const override { return needsClickBlocker; }
    void OnBackButtonPressed() override { OnBackButtonPressedEvent.Raise(); }

    engine::Event<> OnBackButtonPressedEvent;

private:
    bool needsClickBlocker;
};

}  // namespace corvel
