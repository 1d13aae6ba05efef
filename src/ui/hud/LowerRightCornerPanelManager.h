#pragma once

#include <array>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/canvas/Canvas.h"

namespace corvel {

/// Swaps the two panels in the lower right corner of the battle screen with a short cross-fade: the
/// allies panel normally, the discard target while an ability card is dragged. Only the panel shown
/// takes input.
class LowerRightCornerPanelManager final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    engine::CanvasGroup* CurrentFadeGroup() const { return currentFadeGroup.Get(); }
    void SetCurrentFadeGroup(engine::CanvasGroup* group);
    /// The allies panel, then the discard target.
    std::array<engine::CanvasGroup*, 2> FadeGroups() const { return {allies.Get(), discard.Get()}; }
    bool Transitioning() const { return transitioning; }

    void OnStartCardDrag() { SetCurrentFadeGroup(discard.Get()); }
    void OnEndCardDrag() { SetCurrentFadeGroup(allies.Get()); }

protected:
    void Start() override;
    void Update() override;

private:
    /// Moves each alpha toward its goal by at most the frame's share of a full fade; false once all
    /// are there.
    bool StepFade(float deltaTime);

    float transitionDuration = 0.25f;
    bool transitioning = false;
    engine::Ref<engine::CanvasGroup> currentFadeGroup;
    engine::Ref<engine::CanvasGroup> allies;
    engine::Ref<engine::CanvasGroup> discard;
};

}  // namespace corvel
