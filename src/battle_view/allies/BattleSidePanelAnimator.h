#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace corvel::engine

namespace corvel {

/// Slides a side panel of the battle HUD out from the right edge and back, fading it as it goes; its
/// handle stays in view. Controls in the scene call Expand, Colapse and ToggleSlideBar.
class BattleSidePanelAnimator final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void Expand() { expansionTarget = 1; }
    void Colapse() { expansionTarget = 0; }
    void ToggleSlideBar() { expansionTarget = expansionTarget < 0.5f ? 1.f : 0.f; }
    /// Places the panel at once: 0 collapsed and invisible, 1 moved left by its width less the handle's.
    void SetExpansion(float amount);

    float ExpansionTarget() const { return expansionTarget; }
    float ExpansionAmount() const { return expansionAmount; }
    float Width() const;
    float Height() const;
    void SetWidth(float value);
    void SetHeight(float value);
    float CollapsedXposition() const;

    engine::Event<> OnMove;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::RectTransform> mover;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::RectTransform> ButtonSizer;
    /// The control that slides the panel in and out, when the scene gives one.
    engine::Ref<engine::Button> toggleButton;
    bool sizeChanged = false;
    float slideDuration = 0.1f;
    float expansionTarget = 0;
    float expansionAmount = 0;
};

}  // namespace corvel
