#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "ui/assets/IUIAsset.h"

namespace corvel {

class ClickBlocker;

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
    void RunSetupCallbacks(const std::shared_ptr<IUIAsset>& value);
    /// Closes the window that this root shows, when it is one.
    void CloseWindow();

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
    engine::Ref<ClickBlocker> clickBlocker;
    int lastCallbackId = 0;
};

/// The root component of a screen whose asset is a T. It ignores a set-up with an asset of another type.
template <class T>
class UIAssetRoot : public UIAssetRoot<void> {
public:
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
        RunSetupCallbacks(value);
    }

protected:
    /// Fills the screen from the asset; runs at every set-up.
    virtual void OnSetup() = 0;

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
