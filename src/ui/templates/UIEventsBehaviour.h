#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace corvel {

/// The base of the template and spawner machinery: it turns the engine's life-cycle and layout callbacks
/// into public events, so that companion objects that are not components (a spawner, a rect driver) can
/// follow the life of their host by subscribing, and the host's class knows nothing of them. A subclass
/// that overrides a callback raises its event by calling the base.
class UIEventsBehaviour : public engine::Component, public engine::ILayoutController {
public:
    bool NeedsRect() const override { return true; }

    /// The layout pass calls these for the component, horizontal first.
    void SetLayoutHorizontal() override { HorizontalLayoutEvent.Raise(); }
    void SetLayoutVertical() override { VerticalLayoutEvent.Raise(); }

    engine::Event<> OnDestroyedEvent;
    engine::Event<> OnDeactivatedEvent;
    engine::Event<> OnActivatedEvent;
    engine::Event<> OnRectSizeChangedEvent;
    engine::Event<> OnParentChangedEvent;
    engine::Event<> LateFrameEvent;
    engine::Event<> FrameEvent;
    engine::Event<> HorizontalLayoutEvent;
    engine::Event<> VerticalLayoutEvent;

protected:
    void OnEnable() override { OnActivatedEvent.Raise(); }
    void OnDisable() override { OnDeactivatedEvent.Raise(); }
    void OnDestroy() override { OnDestroyedEvent.Raise(); }
    void OnRectSizeChanged() override { OnRectSizeChangedEvent.Raise(); }
    void OnParentChanged() override { OnParentChangedEvent.Raise(); }
    void Update() override { FrameEvent.Raise(); }
    void LateUpdate() override { LateFrameEvent.Raise(); }
};

}  // namespace corvel
