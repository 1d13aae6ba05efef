#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "ui/assets/IUIAsset.h"

namespace corvel {

class ClickBlocker;
class ClientRequestWithResponseHandler;
template <class Answer, class... Params>
struct Command;
template <class Answer>
class CommandRequest;

/// Sends a request as a window does: a refusal shows the standard error box, after onRefused runs, and the
/// loading screen covers the screen until the answer when asked to.
void SendFromWindow(const std::shared_ptr<ClientRequestWithResponseHandler>& request, bool holdLoadingScreen,
                    std::function<void()> onRefused = nullptr);

/// The component on the root object of an asset's content through which the screen's scripts reach the
/// asset that drives them.
class IUIAssetRoot {
public:
    using SetupCallback = std::function<void(const std::shared_ptr<IUIAsset>&)>;
    virtual ~IUIAssetRoot() = default;
    /// Runs the callback with the asset now when the root has one, else once, at its set-up.
    virtual int AddOnRootSetup(SetupCallback callback) = 0;
    virtual void RemoveOnRootSetup(int id) = 0;
    virtual std::shared_ptr<IUIAsset> Asset() const = 0;
    virtual void Setup(const std::shared_ptr<IUIAsset>& asset) = 0;
};

template <class T = void>
class UIAssetRoot;

/// The untyped base of root components. It holds its asset weakly: the asset owns its content.
template <>
class UIAssetRoot<void> : public engine::Component, public IUIAssetRoot {
public:
    int AddOnRootSetup(SetupCallback callback) override;
    void RemoveOnRootSetup(int id) override;
    std::shared_ptr<IUIAsset> Asset() const override { return asset.lock(); }
    /// Runs and forgets the waiting set-up callbacks.
    void Setup(const std::shared_ptr<IUIAsset>& value) override;

    /// The blocker of this content: cached, else the first in the content, else a copy of the UIManager's
    /// template made behind everything in the content's first canvas, switched off; else none.
    ClickBlocker* GetClickBlocker();

    /// Sets up every root component under the object with the asset, the object's own first, after
    /// wrapping the object in a generated root when it has none; then updates the click blocker.
    static engine::Node& Setup(engine::Node& object, const std::shared_ptr<IUIAsset>& asset,
                               bool worldPositionStays);

protected:
    /// What covers the screen until the answer of a request that the window sends.
    enum class Cover { LoadingScreen, Nothing };

    /// Sends the request: a refusal shows the standard error box, and the loading screen holds until the
    /// answer unless the window says otherwise.
    void Send(const std::shared_ptr<ClientRequestWithResponseHandler>& request,
              Cover cover = Cover::LoadingScreen) {
        SendFromWindow(request, cover == Cover::LoadingScreen);
    }
    /// Sends the command with its parameters, as above, and gives its request to hear the answer on:
    /// `Send(GET_NOTICE, id)->OnAnswer.Add(this, &NoticeWindow::Show);`.
    template <class Answer, class... Params>
    std::shared_ptr<CommandRequest<Answer>> Send(const Command<Answer, Params...>& command,
                                                 std::type_identity_t<Params>... params) {
        auto request = command.Request(std::move(params)...);
        Send(request);
        return request;
    }

    void RunSetupCallbacks(const std::shared_ptr<IUIAsset>& value);
    void RunSetupSteps() {
        for (const auto& step : setupSteps) step();
    }
    /// Closes the window that this root shows, when it is one.
    void CloseWindow();

public:
    /// Runs the step at every set-up, after OnSetup: what a part of the window does each time it is shown
    /// (a list that loads its rows).
    void AddToSetup(std::function<void()> step) { setupSteps.push_back(std::move(step)); }

protected:
    /// Hears the event until the next set-up or the root's end: what a set-up subscribes to, it subscribes
    /// through here, so that a set-up run twice leaves one handler.
    template <class... Args, class Class, class... Params>
    void Listen(engine::Event<Args...>& event, void (Class::*method)(Params...)) {
        event.Add(static_cast<Class*>(this), method, setupLifetime);
    }
    template <class... Args, class Function>
        requires std::is_invocable_v<Function, Args...>
    void Listen(engine::Event<Args...>& event, Function function) {
        event.Add(setupLifetime, [self = engine::Ref<UIAssetRoot<void>>(this), function](Args... args) {
            if (self) function(args...);
        });
    }

    std::weak_ptr<IUIAsset> asset;
    /// The span of the present set-up; renewed before each.
    engine::Lifetime setupLifetime;

private:
    struct Waiting {
        int id;
        SetupCallback callback;
    };
    std::vector<Waiting> onRootSetup;
    std::vector<std::function<void()>> setupSteps;
    engine::Ref<ClickBlocker> clickBlocker;
    int lastCallbackId = 0;
};

/// The root component of a screen whose asset is a T. It ignores a set-up with an asset of another type.
template <class T>
class UIAssetRoot : public UIAssetRoot<void> {
public:
    using AssetType = T;

    std::shared_ptr<T> TypedAsset() const { return typedAsset.lock(); }
    static bool IsValidAsset(const std::shared_ptr<IUIAsset>& candidate) {
        return std::dynamic_pointer_cast<T>(candidate) != nullptr;
    }
    void Setup(const std::shared_ptr<IUIAsset>& value) override {
        auto typed = std::dynamic_pointer_cast<T>(value);
        if (!typed) return;
        typedAsset = typed;
        asset = value;
        setupLifetime.Renew();
        OnSetup();
        RunSetupSteps();
        RunSetupCallbacks(value);
    }

protected:
    /// Fills the screen from the asset; runs at every set-up.
    virtual void OnSetup() {}

    /// An action that calls the asset's method while the root has its asset:
    /// `fields.Action("Leave", OnAsset(&DefeatAsset::Leave))`.
    template <class Method>
    std::function<void()> OnAsset(Method method) {
        return [this, method] {
            if (auto typed = TypedAsset()) ((*typed).*method)();
        };
    }

private:
    std::weak_ptr<T> typedAsset;
};

/// The placeholder of every asset: a root that accepts any asset and does nothing of its own.
class GenericUIAssetRoot : public UIAssetRoot<IUIAsset> {
public:
    /// A new scene object of that name carrying a generic root.
    static GenericUIAssetRoot& CreateNew(std::string name);

protected:
    void OnSetup() override {}
};

}  // namespace corvel
