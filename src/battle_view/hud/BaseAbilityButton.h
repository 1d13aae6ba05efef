#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/async/Routine.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class Button;
class RectTransform;
class Text;
}  // namespace corvel::engine

namespace corvel {

class Ability;

CORVEL_ENUM(AbilityButtonState, std::int32_t, Unpressed = 0, Pressed = 1, ReadyToUse = 2, ReadyToDiscard = 3,
            Invalid = 4)

/// The draggable HUD button of one ability. A press and an upward drag past the rise height arm the
/// ability; releasing it over a target uses it, releasing it over the discard button throws it away,
/// and a tap without a drag asks for its description. Only one button in the whole program holds a drag
/// at a time. The kinds decide what a use, a discard and the locks mean.
class BaseAbilityButton : public engine::Component,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler,
                          public engine::IPointerClickHandler {
public:
    /// The wait before a used or discarded button starts to slide.
    static constexpr float DELAY_BEFORE_REAPPEAR = 0.1f;

    engine::Event<engine::PointerEventData&> OnBeginDragEvent;
    engine::Event<engine::PointerEventData&> OnDragEvent;
    engine::Event<engine::PointerEventData&> OnEndDragEvent;
    engine::Event<engine::PointerEventData&> OnClickEvent;
    /// Raised when the button is destroyed, after OnAbilityCleanupEvent.
    engine::Event<> OnFinalCleanupEvent;
    /// Raised whenever the button lets go of its ability; each subscription lives for one ability.
    engine::Event<> OnAbilityCleanupEvent;

    BaseAbilityButton();
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// Whether the button holds the program's one drag.
    static bool IsCurrentAbilityButton(const BaseAbilityButton* button);
    static BaseAbilityButton* CurrentButton();

    void OnBeginDrag(engine::PointerEventData& pointer) override;
    void OnDrag(engine::PointerEventData& pointer) override;
    void OnEndDrag(engine::PointerEventData& pointer) override;
    void OnPointerClick(engine::PointerEventData& pointer) override;

    /// It is not the moment to use any ability.
    virtual bool IsTurnLocked() = 0;
    /// This button's ability cannot be used now.
    virtual bool IsUseLocked() = 0;
    virtual void SetAbility(corvel::Ability* ability);
    /// Lets go of the ability and of every subscription made for it.
    void CleanupAbility();

    /// The ability shown; none once its owner has let it go.
    corvel::Ability* Ability() const { return ability.lock().get(); }
    AbilityButtonState State() const { return state; }
    bool Lock() const { return lock; }
    void UpdateLock();
    bool InUsePosition();
    glm::vec3 StartPosition();
    glm::vec3 HiddenPosition() const { return hiddenPosition; }
    glm::vec3 Offset();
    glm::vec3 TouchOffset() const;
    float RiseHeight() const { return riseHeight; }
    engine::RectTransform* DragTransform() const { return dragTransform.Get(); }
    engine::Text* NameText() const { return nameText.Get(); }
    engine::Button* UIButton() const { return button.Get(); }

    void CleanupDragMovement();
    static bool CheckOverDiscardArea(const engine::PointerEventData& pointer);
    void SetMovementStrategy(engine::Routine routine);
    bool IsMoving() const { return movement.IsRunning(); }

    void UpdateButtonState(engine::PointerEventData* pointer);
    void UpdateButtonState(AbilityButtonState next, engine::PointerEventData* pointer);

protected:
    void Update() override;
    void OnDestroy() override;

    virtual void OnDragBaseLogic(engine::PointerEventData& pointer);
    virtual void OnInvalidUse();
    virtual void OnReadyToUse();
    virtual void OnNotReadyToUse();
    virtual void OnUseAbility();
    virtual void OnUseAbilityFailed();
    virtual void OnAbilityExecuted(corvel::Ability* executed);
    virtual void OnReadyToDiscard();
    virtual void OnDiscardAbility() = 0;
    virtual bool CanUseAbility(engine::PointerEventData& pointer) = 0;

    engine::Routine TweenButton(glm::vec3 destination);
    engine::Routine WaitAndTweenButton(float wait, glm::vec3 destination);
    engine::Routine PressedStateMovementStrategy();
    /// The span of the ability held now: what follows that ability ends when the button lets go of it.
    const engine::Lifetime& AbilitySpan() const { return abilitySpan; }

private:
    /// The point of the drag body's plane under a screen point, in world space.
    std::optional<glm::vec3> WorldPointOnPlane(glm::vec2 screenPoint) const;
    void PlaceBody(const glm::vec3& world);
    void ForgetHome() { startPosition.reset(); }

    engine::Ref<engine::RectTransform> dragTransform;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> nameText;
    float riseHeight = 25;
    float tweenSpeed = 2400;

    std::weak_ptr<corvel::Ability> ability;
    engine::Lifetime abilitySpan;
    AbilityButtonState state = AbilityButtonState::Unpressed;
    engine::RoutineHandle movement;
    std::optional<glm::vec3> startPosition;
    glm::vec3 hiddenPosition{0};
    std::optional<glm::vec3> dragOffset;
    std::optional<glm::vec3> touchOffset;
    bool lock = false;
};

}  // namespace corvel
