/*
 * Carries UI assets through loading, showing, hiding and unloading, with the placeholder object as
 * the common anchor for the content. The shared base supplies every step but the load; one
 * subclass wraps caller-supplied routines around these steps, the other builds a canvas and a root
 * component under the placeholder. The template handler remembers the root it made, so its Load
 * and Unload work as a pair on one handler object.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/TypeRegistry.h"
#include "foundation/scene/SceneExtensions.h"
#include "ui/assets/AbstractUIAsset.h"
#include "ui/assets/IUIAssetStateTransitionHandler.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

/// The common steps: turning on and off switch the placeholder object, unloading destroys it. Each
/// finishes in the frame it starts.
class AbstractUIAssetStateTransitionHandler
    : public IUIAssetStateTransitionHandler,
      public std::enable_shared_from_this<AbstractUIAssetStateTransitionHandler> {
public:
    engine::Routine TurnOn(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine TurnOff(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine Unload(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;

protected:
    static void SetPlaceholderActive(AbstractUIAsset& asset, bool active);
    static void DestroyPlaceholder(AbstractUIAsset& asset);
};

/// A handler made of four optional routine factories; a missing one does only the base step.
class DynamicUIAssetStateTransitionHandler final : public AbstractUIAssetStateTransitionHandler {
public:
    using Step = std::function<engine::Routine(std::shared_ptr<AbstractUIAsset>, IUIStack*)>;

    // Any of the four steps may be an empty function. The coroutines test each before calling it,
    // because calling an empty std::function throws std::bad_function_call.
    DynamicUIAssetStateTransitionHandler(Step load, Step turnOn, Step turnOff, Step unload, std::string name)
        : LoadDelegate(std::move(load)),
          TurnOnDelegate(std::move(turnOn)),
          TurnOffDelegate(std::move(turnOff)),
          UnloadDelegate(std::move(unload)),
          name(std::move(name)) {}

    std::string Name() const override { return name; }
    engine::Routine Load(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine TurnOn(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine TurnOff(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine Unload(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;

    Step LoadDelegate, TurnOnDelegate, TurnOffDelegate, UnloadDelegate;

private:
    std::string name;
};

/// Builds the content from a template object in place of a scene: a copy of the UI canvas template named
/// "UIObject[Generated]" under the placeholder, holding the root component that the factory makes.
template <class Root>
class TemplateTransitionHandler final : public AbstractUIAssetStateTransitionHandler {
public:
    using Factory = std::function<Root&()>;
    static constexpr std::string_view CANVAS_TEMPLATE = "Prefab/UI/Canvas";

    explicit TemplateTransitionHandler(Factory instantiationCall)
        : instantiationCall(std::move(instantiationCall)) {}

    std::string Name() const override;
    engine::Routine Load(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine Unload(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;

private:
    // The root made by the latest Load, kept so that Unload can dispose of it; a further Load
    // overwrites it.
    engine::Ref<Root> root;
    Factory instantiationCall;
};

template <class Root>
std::string TemplateTransitionHandler<Root>::Name() const {
    // What typeid's name() returns is up to the implementation and is mangled on some platforms,
    // hence the demangling before the name is shown.
    return engine::TypeRegistry::Demangle(typeid(Root).name()) + " from Template";
}

template <class Root>
engine::Routine TemplateTransitionHandler<Root>::Load(std::shared_ptr<AbstractUIAsset> asset, IUIStack*) {
    engine::Node& placeholder = asset->Placeholder().Owner();
    auto canvasTemplate = engine::Application::Current().Resources().Template(CANVAS_TEMPLATE);
    std::shared_ptr<engine::Node> canvas =
        canvasTemplate ? engine::Instantiate(*canvasTemplate, &placeholder, false) : nullptr;
    // With no template, or no copy of it, a bare node takes the canvas's place, so the root still
    // gets a parent under the placeholder.
    if (!canvas) {
        engine::Node& bare = engine::Application::Current().CreateNode("UIObject[Generated]");
        bare.SetParent(&placeholder, false);
        // shared_from_this joins the ownership the node already has; a new shared_ptr made from
        // its address would start a second owner and delete the node twice.
        canvas = std::static_pointer_cast<engine::Node>(bare.shared_from_this());
    }
    canvas->SetName("UIObject[Generated]");
    Root& made = instantiationCall();
    root = engine::Ref<Root>(&made);
    // Set-up runs before the root is moved under the canvas, so set-up code sees the object where
    // the factory left it. The cast picks the interface's one-argument Setup, whatever overloads
    // Root declares.
    static_cast<IUIAssetRoot&>(made).Setup(asset);
    made.Owner().SetParent(canvas.get(), false);
    co_return;
}

template <class Root>
engine::Routine TemplateTransitionHandler<Root>::Unload(std::shared_ptr<AbstractUIAsset> asset, IUIStack*) {
    // The root usually hangs under the placeholder and may be gone with it, so the reference is
    // tested afterwards. A root that was moved elsewhere is disposed of by the second step.
    DestroyPlaceholder(*asset);
    if (auto* made = root.Get()) SceneObjectExtensions::Dispose(made->Owner());
    co_return;
}

}  // namespace corvel
