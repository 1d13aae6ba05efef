/*
 * Walks an asset through its life cycle one step at a time. Transitioner compares the goal with
 * currentState on each pass and runs TransitionUp or TransitionDown, which leave the work to the
 * transition handler or Dispose and then record the new state. OnPushed starts that routine, and
 * OnPopped restarts it towards Disposed. The asset must be held by a shared_ptr and have its
 * handler before it is pushed.
 */
#include "ui/assets/AbstractUIAsset.h"

#include <string>

#include "engine/scene/Node.h"
#include "foundation/scene/SceneExtensions.h"
#include "ui/UIManager.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/stacks/IUIStack.h"

namespace corvel {

using engine::Routine;

AbstractUIAsset::AbstractUIAsset(UIAssetState goalState) : goalState(goalState) {}

AbstractUIAsset::~AbstractUIAsset() = default;

void AbstractUIAsset::SetCurrentState(UIAssetState value) {
    if (value == currentState) return;
    currentState = value;
    OnUIAssetStateChange.Raise(value);
}

void AbstractUIAsset::SetGoalState(UIAssetState value) {
    if (value == goalState) return;
    goalState = value;
    // The new goal is stored first, so that the SetGoalState(Disposed) in OnPopped returns at once
    // instead of calling Remove again.
    if (goalState == UIAssetState::Disposed && enclosingStack) enclosingStack->Remove(*this);
    // A routine already started needs no restart for a new goal: it reads goalState on each pass.
    if (goalState != UIAssetState::Unloaded && !hasTransitioner && enclosingStack) RestartTransitioner();
}

GenericUIAssetRoot& AbstractUIAsset::Placeholder() {
    if (auto* existing = placeholder.Get()) return *existing;
    GenericUIAssetRoot& root = GenericUIAssetRoot::CreateNew(TransitionHandler().Name());
    // Stored before Setup, so that a Placeholder call made during Setup gets this root and not a
    // second one.
    placeholder = engine::Ref<GenericUIAssetRoot>(&root);
    root.Setup(std::static_pointer_cast<AbstractUIAsset>(shared_from_this()));
    return root;
}

void AbstractUIAsset::OnPushed(IUIStack& stack) {
    // Set before the routine starts, since Transitioner sends an asset without a stack to Disposed
    // unless KeepsGoalOutsideStack holds.
    enclosingStack = &stack;
    Placeholder();
    RestartTransitioner();
    OnPushed();
    OnPushedEvent.Raise();
}

void AbstractUIAsset::OnPopped(IUIStack& stack) {
    SetGoalState(UIAssetState::Disposed);
    // Drops a step still under way. A Load cut short leaves currentState at Unloaded, so the new
    // routine goes straight to Dispose, without Unload.
    RestartTransitioner();
    enclosingStack = nullptr;
    OnPopped();
    OnPoppedEvent.Raise();
}

void AbstractUIAsset::RestartTransitioner() {
    StopTransitioner();
    hasTransitioner = true;
    transitioner = UIManager::StartRoutine(Transitioner());
}

void AbstractUIAsset::StopTransitioner() {
    transitioner.Stop();
}

Routine AbstractUIAsset::Transitioner() {
    // The dispose step stops this routine through its handle; when the routine was started by the call that
    // disposes of it, the handle is not yet stored, so the routine also ends itself once disposed and out of
    // every stack.
    while (enclosingStack || currentState != UIAssetState::Disposed || goalState != UIAssetState::Disposed) {
        if (!enclosingStack && goalState != UIAssetState::Disposed && !KeepsGoalOutsideStack())
            SetGoalState(UIAssetState::Disposed);
        // From Unloaded with the goal Ready, the passes run Load, then TurnOn, then wait here
        // frame by frame for a new goal.
        if (currentState == goalState) {
            co_yield engine::NextFrame{};
        } else if (goalState > currentState) {
            co_yield TransitionUp();
        } else {
            co_yield TransitionDown();
        }
    }
}

Routine AbstractUIAsset::TransitionUp() {
    const UIAssetState from = currentState;
    const auto to = static_cast<UIAssetState>(static_cast<std::int32_t>(from) + 1);
    auto self = std::static_pointer_cast<AbstractUIAsset>(shared_from_this());
    switch (from) {
        case UIAssetState::Unloaded:
            co_yield TransitionHandler().Load(self, enclosingStack);
            break;
        case UIAssetState::Off:
            co_yield TransitionHandler().TurnOn(self, enclosingStack);
            break;
        default:
            FailTransition(from, to);
    }
    // Reached only when the handler's routine has run to its end; a step that throws leaves the
    // old state.
    SetCurrentState(to);
}

Routine AbstractUIAsset::TransitionDown() {
    const UIAssetState from = currentState;
    const auto to = static_cast<UIAssetState>(static_cast<std::int32_t>(from) - 1);
    auto self = std::static_pointer_cast<AbstractUIAsset>(shared_from_this());
    switch (from) {
        case UIAssetState::Ready:
            co_yield TransitionHandler().TurnOff(self, enclosingStack);
            break;
        case UIAssetState::Off:
            co_yield TransitionHandler().Unload(self, enclosingStack);
            break;
        case UIAssetState::Unloaded:
            co_yield Dispose();
            break;
        default:
            FailTransition(from, to);
    }
    SetCurrentState(to);
}

void AbstractUIAsset::FailTransition(UIAssetState from, UIAssetState to) {
    throw NotImplementedException("transition from " + engine::EnumName(from) + " to " +
                                  engine::EnumName(to));
}

Routine AbstractUIAsset::Dispose() {
    return BaseDispose();
}

Routine AbstractUIAsset::BaseDispose() {
    SetGoalState(UIAssetState::Disposed);
    // Get rather than Placeholder(), so that disposing of an asset never makes a root just to
    // destroy it.
    if (auto* root = placeholder.Get()) root->Owner().SetParent(nullptr, true);
    StopTransitioner();
    if (auto* root = placeholder.Get()) SceneObjectExtensions::Dispose(root->Owner());
    co_return;
}

}  // namespace corvel
