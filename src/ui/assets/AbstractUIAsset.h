#pragma once

#include <memory>
#include <stdexcept>

#include "engine/async/Routine.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "ui/assets/IUIAsset.h"
#include "ui/assets/IUIAssetStateTransitionHandler.h"
#include "ui/assets/UIAssetState.h"

namespace corvel {

class GenericUIAssetRoot;

/// A step of the life cycle that has no meaning from the state it would start from.
class NotImplementedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// The base of every screen, window, message box and game scene: a plain object that owns a placeholder
/// scene object and walks one step at a time, once per frame, from its current state towards its goal.
/// It moves only while it sits in a stack; leaving the stack sends it down to Disposed. The stepping
/// routine runs on the UIManager and keeps the asset alive until it is disposed, so a caller may drop a
/// shown window and it still closes properly.
class AbstractUIAsset : public engine::Object, public virtual IUIAsset {
public:
    explicit AbstractUIAsset(UIAssetState goalState);
    ~AbstractUIAsset() override;

    UIAssetState CurrentState() const { return currentState; }
    UIAssetState GoalState() const { return goalState; }
    /// The goal rule: a new Disposed goal takes the asset out of its stack; a goal above Unloaded starts
    /// the stepping routine when the asset is in a stack and has none yet.
    void SetGoalState(UIAssetState value);

    GenericUIAssetRoot& Placeholder() override;
    /// The placeholder when it exists, without making one.
    GenericUIAssetRoot* PlaceholderIfMade() const { return placeholder.Get(); }
    IUIStack* EnclosingStack() const override { return enclosingStack; }
    void SetEnclosingStack(IUIStack* stack) { enclosingStack = stack; }
    void OnPushed(IUIStack& stack) final;
    void OnPopped(IUIStack& stack) final;

    /// The last step down: leaves no placeholder and stops the stepping routine.
    virtual engine::Routine Dispose();

    IUIAssetStateTransitionHandler& TransitionHandler() const { return *uiStateTransitionHandler; }
    /// Whether the stepping routine was ever started; for tests and diagnostics.
    bool HasTransitioner() const { return hasTransitioner; }
    /// False once the stepping routine has ended: disposed, or failed on a step.
    bool IsTransitioning() const { return transitioner.IsRunning(); }

    engine::Event<UIAssetState> OnUIAssetStateChange;
    engine::Event<> OnPoppedEvent;
    engine::Event<> OnPushedEvent;

protected:
    void SetTransitionHandler(std::shared_ptr<IUIAssetStateTransitionHandler> handler) {
        uiStateTransitionHandler = std::move(handler);
    }
    virtual void OnPushed() {}
    virtual void OnPopped() {}
    /// Game scenes keep their goal when they are in no stack; every other asset goes down.
    virtual bool KeepsGoalOutsideStack() const { return false; }
    /// Runs the stepping routine's base dispose, for subclasses that wrap it.
    engine::Routine BaseDispose();

private:
    void SetCurrentState(UIAssetState value);
    void RestartTransitioner();
    void StopTransitioner();
    engine::Routine Transitioner();
    engine::Routine TransitionUp();
    engine::Routine TransitionDown();
    [[noreturn]] static void FailTransition(UIAssetState from, UIAssetState to);

    UIAssetState currentState = UIAssetState::Unloaded;
    UIAssetState goalState;
    engine::Ref<GenericUIAssetRoot> placeholder;
    IUIStack* enclosingStack = nullptr;
    engine::RoutineHandle transitioner;
    bool hasTransitioner = false;
    std::shared_ptr<IUIAssetStateTransitionHandler> uiStateTransitionHandler;
};

}  // namespace corvel
