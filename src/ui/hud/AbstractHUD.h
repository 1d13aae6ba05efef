#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "foundation/async/AsyncUtil.h"
#include "ui/UIManager.h"
#include "ui/assets/IUIAsset.h"
#include "ui/hud/HUDBars.h"

namespace corvel {

/// The base of a bar that stays on screen across scene changes (the currency bar, the navigation bar).
/// There is one bar of each class, loaded from its own scene once; it hangs under the UIManager's scene
/// overlay and is shown exactly while at least one UI asset uses it. Screens call Show with their asset
/// when they are set up; the UIManager calls Hide for every asset that leaves its stack.
template <class THUDConcrete, class TLoader>
class AbstractHUD : public engine::Component {
public:
    /// Brings the bar into being; concurrent waiters share one load.
    class AbstractHUDLoader {
    public:
        virtual ~AbstractHUDLoader() = default;
        engine::Task<THUDConcrete*> GetAwaiter() {
            const bool failed = asyncLoader && asyncLoader->IsDone() &&
                                (asyncLoader->IsFaulted() || asyncLoader->Result() == nullptr);
            if (!asyncLoader || failed) {
                if (!InstanceExists()) Load();
                asyncLoader = WaitForBar();
            }
            return *asyncLoader;
        }

    protected:
        /// Starts bringing the bar into being (loading its scene, say).
        virtual void Load() = 0;

    private:
        /// The bar exists once its scene has loaded and its component has woken; no time limit.
        static engine::Task<THUDConcrete*> WaitForBar() {
            while (!InstanceExists()) co_await engine::NextFrame{};
            co_return State().instance.Get();
        }

        std::optional<engine::Task<THUDConcrete*>> asyncLoader;
    };

    static bool InstanceExists() { return engine::Application::HasCurrent() && State().instance; }

    /// The bar, which start-up preloads. Asked for before that, it starts the load and reports the
    /// broken premise rather than block the frame loop that the load needs.
    static THUDConcrete* Instance() {
        if (auto* bar = State().instance.Get()) return bar;
        auto load = LoadAsync();
        THUDConcrete* bar = AsyncUtil::WaitUntilResult(load, BarName() + " should have been preloaded");
        return bar;
    }
    static engine::Task<THUDConcrete*> LoadAsync() { co_return co_await State().loader.GetAwaiter(); }

    void Show(const std::shared_ptr<IUIAsset>& uiAsset) {
        if (!uiAsset) return;
        if (std::ranges::none_of(thingsUsingThis, [&](const auto& user) { return user.lock() == uiAsset; }))
            thingsUsingThis.push_back(uiAsset);
        UpdateVisibility();
    }
    void Hide(const IUIAsset& uiAsset) {
        std::erase_if(thingsUsingThis, [&](const auto& user) {
            auto locked = user.lock();
            return !locked || locked.get() == &uiAsset;
        });
        UpdateVisibility();
    }
    void UpdateVisibility() {
        std::erase_if(thingsUsingThis, [](const auto& user) { return user.expired(); });
        Owner().SetActive(!thingsUsingThis.empty());
    }
    std::size_t UserCount() const { return thingsUsingThis.size(); }

protected:
    void Awake() override { HandleWake(); }
    void Start() override { UpdateVisibility(); }
    void OnDestroy() override { HandleDestroyed(); }

    virtual void HandleWake() {
        auto& state = State();
        if (state.instance && state.instance.Raw() != static_cast<THUDConcrete*>(this)) {
            engine::Application::Current().Destroy(Owner());
            return;
        }
        state.instance = engine::Ref<THUDConcrete>(static_cast<THUDConcrete*>(this));
        HUDBars::Register(&state, [](IUIAsset& asset) {
            // Only a bar that exists: asking for one that was never loaded would start a load.
            if (InstanceExists()) Instance()->Hide(asset);
        });
        if (!Owner().Parent()) engine::Application::Current().KeepAcrossLoads(Owner());
        ParentToSceneOverlay(engine::Ref<engine::Node>(&Owner()));
    }
    virtual void HandleDestroyed() {
        auto& state = State();
        if (state.instance.Raw() == static_cast<THUDConcrete*>(this)) state.instance.Reset();
    }

private:
    struct BarState {
        engine::Ref<THUDConcrete> instance;
        TLoader loader;
    };
    static BarState& State() { return engine::Application::Current().Service<BarState>(); }
    static std::string BarName() { return engine::TypeRegistry::Demangle(typeid(THUDConcrete).name()); }

    /// Under the overlay, or under the manager until the overlay exists. A bar keeps its own layout in
    /// its new parent: it was loaded outside any canvas, so its old world place means nothing there.
    static engine::Task<> ParentToSceneOverlay(engine::Ref<engine::Node> bar) {
        auto overlay = [] {
            return UIManager::InstanceExists() ? UIManager::Instance()->SceneOverlay() : nullptr;
        };
        if (auto* node = overlay()) {
            bar->SetParent(node, false);
            co_return;
        }
        if (UIManager::InstanceExists()) bar->SetParent(&UIManager::Instance()->Owner(), false);
        while (true) {
            co_await engine::NextFrame{};
            if (!bar) co_return;
            if (auto* node = overlay()) {
                bar->SetParent(node, false);
                co_return;
            }
        }
    }

    std::vector<std::weak_ptr<IUIAsset>> thingsUsingThis;
};

}  // namespace corvel
