#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace corvel {

/// Thrown when an operation is not supported by this kind of object.
class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class ModelT = void>
class Controller;

/// Makes controllers: a named node carrying a new controller, set up with its model.
template <>
class Controller<void> {
public:
    template <class ControllerT, class ModelT>
    static ControllerT& Create(std::string name, std::shared_ptr<ModelT> model, engine::Node& parent) {
        auto node = engine::Node::Create(std::move(name));
        auto& controller = node->AddComponent<ControllerT>();
        node->SetParent(&parent, true);
        controller.Setup(std::move(model));
        return controller;
    }
};

/// The base of a component that presents one model. It is set up once; listeners hear of the set-up,
/// also those that arrive after it.
template <class ModelT>
class Controller : public engine::Component {
public:
    void Setup(std::shared_ptr<ModelT> newModel) {
        if (isSetup) {
            OnResetup();
            OnModelUnset();
        }
        model = std::move(newModel);
        isSetup = true;
        OnModelSet();
        OnSetupComplete.event.Raise();
    }

    const std::shared_ptr<ModelT>& Model() const { return model; }
    bool IsSetup() const { return isSetup; }

    /// Heard when the controller is set up. A handler added after the set-up runs at once, already in the
    /// list, so that it may remove itself from inside that first call.
    class SetupCompleteEvent {
    public:
        explicit SetupCompleteEvent(const Controller& controller) : controller(controller) {}
        template <class Owner, class Method>
        void Add(Owner* owner, Method method) {
            event.Add(owner, method);
            if (controller.isSetup) (owner->*method)();
        }
        int Add(std::function<void()> handler) {
            const int id = event.Add(handler);
            if (controller.isSetup) handler();
            return id;
        }
        template <class Owner, class Method>
        void Remove(Owner* owner, Method method) {
            event.Remove(owner, method);
        }
        void Remove(int id) { event.Remove(id); }

    private:
        friend class Controller;
        const Controller& controller;
        engine::Event<> event;
    };
    SetupCompleteEvent OnSetupComplete{*this};

protected:
    virtual void OnResetup() {
        throw NotSupportedError("The Controller class \"" + TypeName() +
                                "\" does not support being Setup more than once");
    }
    virtual void OnModelUnset() {}
    virtual void OnModelSet() {}
    /// Run when the component is destroyed. Subclasses that override OnDestroy call the base.
    virtual void HandleDestroyed() {
        if (!isSetup) return;
        OnModelUnset();
        model.reset();
    }
    void OnDestroy() override { HandleDestroyed(); }

private:
    std::shared_ptr<ModelT> model;
    bool isSetup = false;
};

}  // namespace corvel
