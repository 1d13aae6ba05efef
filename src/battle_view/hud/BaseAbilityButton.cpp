/*
 * Turns pointer events on an ability button into drag states, and those states into movement and
 * into use or discard of the ability. OnBeginDrag claims the shared holder, OnDrag updates the
 * state and offset, and OnEndDrag frees the holder and moves to Unpressed, where a use or discard
 * is triggered. UpdateButtonState calls a virtual hook when the state changes, and the default
 * hooks replace the one running movement routine. Positions are measured from a home that is read
 * again at the start of each accepted drag.
 */
#include "battle_view/hud/BaseAbilityButton.h"

#include <stdexcept>

#include "battle/abilities/Ability.h"
#include "battle_view/hud/DiscardButton.h"
#include "engine/core/Application.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/text/Text.h"

namespace corvel {

namespace {
/// The one button of the program that holds a drag. It belongs to the application, so a new program
/// starts without one.
struct CurrentAbilityButton {
    engine::Ref<BaseAbilityButton> button;
};

CurrentAbilityButton& Holder() {
    return engine::Application::Current().Service<CurrentAbilityButton>();
}
}  // namespace

BaseAbilityButton::BaseAbilityButton() {
    // Each event starts with one empty handler, so that raising never needs a check.
    const auto nothing = [](engine::PointerEventData&) {};
    OnBeginDragEvent.Add(nothing);
    OnDragEvent.Add(nothing);
    OnEndDragEvent.Add(nothing);
    OnClickEvent.Add(nothing);
    OnFinalCleanupEvent.Add([] {});
    OnAbilityCleanupEvent.Add([] {});
}

void BaseAbilityButton::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    // Optional so that a scene may set the battle's views on a button made from a template.
    fields.Optional("dragTransform", dragTransform);
    fields.Optional("button", button);
    fields.Optional("nameText", nameText);
    fields.Optional("riseHeight", riseHeight);
    fields.Optional("tweenSpeed", tweenSpeed);
}

BaseAbilityButton* BaseAbilityButton::CurrentButton() {
    return Holder().button.Get();
}

bool BaseAbilityButton::IsCurrentAbilityButton(const BaseAbilityButton* candidate) {
    return candidate && CurrentButton() == candidate;
}

void BaseAbilityButton::SetAbility(corvel::Ability* value) {
    CleanupAbility();
    if (value) ability = value->weak_from_this();
}

void BaseAbilityButton::CleanupAbility() {
    // Handlers run before the reference is dropped, so Ability() still returns the outgoing
    // ability if it is alive.
    OnAbilityCleanupEvent.Raise();
    OnAbilityCleanupEvent.Clear();
    // Clear also removed the empty handler added in the constructor, so it is put back.
    OnAbilityCleanupEvent.Add([] {});
    abilitySpan.Renew();
    ability.reset();
}

void BaseAbilityButton::UpdateLock() {
    // The locks are read only here, while Update just applies the stored result. A change in
    // either lock therefore reaches the button's face once UpdateLock is called.
    lock = IsTurnLocked() || IsUseLocked();
    Update();
}

void BaseAbilityButton::Update() {
    if (auto* face = button.Get()) face->SetInteractable(!lock);
}

bool BaseAbilityButton::InUsePosition() {
    return Offset().y > riseHeight;
}

glm::vec3 BaseAbilityButton::StartPosition() {
    // The home is measured once and kept until ForgetHome. Measuring it also sets hiddenPosition
    // and drops both drag offsets, which were relative to the old home.
    if (!startPosition) {
        const auto& body = *dragTransform;
        startPosition = body.Owner().WorldPosition();
        // The hidden place is below the home by the rise and twice the body's height, in a measure
        // that grows with the screen.
        const float screenHeight =
            static_cast<float>(engine::FrameRenderer::Of(engine::Application::Current()).ScreenSize().y);
        // With a rise of 25 and a body 100 high, the drop is 225 on a screen 1000 high and 425 on
        // one 2000 high.
        const float drop = riseHeight + 2 * body.Size().y * screenHeight / 1000.f;
        hiddenPosition = *startPosition - glm::vec3(0, drop, 0);
        dragOffset.reset();
        touchOffset.reset();
    }
    return *startPosition;
}

glm::vec3 BaseAbilityButton::Offset() {
    if (!dragOffset) dragOffset = glm::vec3(0);
    return *dragOffset;
}

glm::vec3 BaseAbilityButton::TouchOffset() const {
    // There is a touch offset only after OnBeginDrag has mapped the pointer onto the body's plane.
    if (!touchOffset) throw std::logic_error("Invalid time to retrieve touch.");
    return *touchOffset;
}

void BaseAbilityButton::CleanupDragMovement() {
    UpdateLock();
    // If the pressed routine is still running it reads this offset, so zero brings the body back
    // home on its next step.
    dragOffset = glm::vec3(0);
}

bool BaseAbilityButton::CheckOverDiscardArea(const engine::PointerEventData& pointer) {
    const engine::Node* under = pointer.nodeUnderPointer.Get();
    // Searching through the parents also accepts a pointer that rests on a child of the discard
    // button.
    return under && under->GetComponentInParent<DiscardButton>() != nullptr;
}

void BaseAbilityButton::SetMovementStrategy(engine::Routine routine) {
    // The old routine is stopped first, so that two of them never place the same body in turn.
    movement.Stop();
    movement = engine::Scheduler::Current().Start(*this, std::move(routine));
}

void BaseAbilityButton::UpdateButtonState(engine::PointerEventData* pointer) {
    AbilityButtonState next = AbilityButtonState::Pressed;
    // The order of the tests matters. A locked turn overrules everything, but discarding comes
    // before the use lock, so an ability that cannot be used now can still be thrown away.
    if (IsTurnLocked())
        next = AbilityButtonState::Invalid;
    else if (pointer && CheckOverDiscardArea(*pointer))
        next = AbilityButtonState::ReadyToDiscard;
    else if (IsUseLocked())
        next = AbilityButtonState::Pressed;
    else if (Offset().y > riseHeight)
        next = AbilityButtonState::ReadyToUse;
    UpdateButtonState(next, pointer);
}

void BaseAbilityButton::UpdateButtonState(AbilityButtonState next, engine::PointerEventData* pointer) {
    const AbilityButtonState previous = state;
    state = next;
    // Hooks run on a change only, so repeated drag events do not restart a movement. With a rise
    // of 25, offsets of 10, 30 and 40 give Pressed, ReadyToUse and then nothing new.
    if (next == previous) return;
    switch (next) {
        case AbilityButtonState::Unpressed:
            if (previous == AbilityButtonState::ReadyToUse) {
                // Without a pointer there is no target to test, so neither the use nor the failure
                // hook runs.
                if (!pointer) return;
                if (CanUseAbility(*pointer))
                    OnUseAbility();
                else
                    OnUseAbilityFailed();
            } else if (previous == AbilityButtonState::ReadyToDiscard) {
                OnDiscardAbility();
            }
            return;
        case AbilityButtonState::Pressed:
            OnNotReadyToUse();
            return;
        case AbilityButtonState::ReadyToUse:
            OnReadyToUse();
            return;
        case AbilityButtonState::ReadyToDiscard:
            OnReadyToDiscard();
            return;
        case AbilityButtonState::Invalid:
            OnInvalidUse();
            return;
    }
}

std::optional<glm::vec3> BaseAbilityButton::WorldPointOnPlane(glm::vec2 screenPoint) const {
    const auto* body = dragTransform.Get();
    if (!body) return std::nullopt;
    const auto local =
        engine::UISystem::Of(engine::Application::Current()).ScreenPointToLocal(*body, screenPoint);
    if (!local) return std::nullopt;
    return body->Owner().TransformPoint(glm::vec3(*local, 0));
}

void BaseAbilityButton::PlaceBody(const glm::vec3& world) {
    auto& body = *dragTransform;
    body.Owner().SetWorldPosition(world);
    body.AdoptLocalPosition();
}

void BaseAbilityButton::OnBeginDrag(engine::PointerEventData& pointer) {
    if (IsTurnLocked() || CurrentButton()) {
        const bool already = state == AbilityButtonState::Invalid;
        state = AbilityButtonState::Invalid;
        if (!already) OnInvalidUse();
        return;
    }
    Holder().button = engine::Ref<BaseAbilityButton>(this);
    // The home must be forgotten before the touch offset is stored, because measuring it again
    // resets that offset.
    ForgetHome();
    if (const auto touch = WorldPointOnPlane(pointer.position)) touchOffset = *touch - StartPosition();
    UpdateButtonState(&pointer);
    OnBeginDragEvent.Raise(pointer);
}

void BaseAbilityButton::OnDrag(engine::PointerEventData& pointer) {
    if (IsTurnLocked() || !CurrentButton()) return;
    OnDragBaseLogic(pointer);
    OnDragEvent.Raise(pointer);
}

void BaseAbilityButton::OnDragBaseLogic(engine::PointerEventData& pointer) {
    // OnDrag lets a button through as long as some button holds the drag. This test keeps the
    // others from moving, though their OnDragEvent is still raised.
    if (!IsCurrentAbilityButton(this)) return;
    UpdateButtonState(&pointer);
    if (state == AbilityButtonState::Invalid) return;
    const auto world = WorldPointOnPlane(pointer.position);
    if (!world) return;
    // Subtracting the touch offset makes the button follow the pointer's travel instead of jumping
    // to it. Grabbed 3 above home and dragged to 33 above it, the offset is 30.
    dragOffset = (*world - StartPosition()) - TouchOffset();
}

void BaseAbilityButton::OnEndDrag(engine::PointerEventData& pointer) {
    // A drag refused by a locked turn also passes when no button holds the drag, which takes its
    // state from Invalid back to Unpressed.
    if (!CurrentButton() || IsCurrentAbilityButton(this)) {
        // Worked out once more so that the last stored offset, the node under the pointer and the
        // locks at release decide between use, discard and neither.
        UpdateButtonState(&pointer);
        // The holder is freed before the release is handled, so the use and discard hooks run with
        // no current button.
        Holder().button = nullptr;
        UpdateButtonState(AbilityButtonState::Unpressed, &pointer);
        CleanupDragMovement();
    }
    OnEndDragEvent.Raise(pointer);
}

void BaseAbilityButton::OnPointerClick(engine::PointerEventData& pointer) {
    if (!CurrentButton()) OnClickEvent.Raise(pointer);
}

void BaseAbilityButton::OnInvalidUse() {
    SetMovementStrategy(TweenButton(StartPosition()));
}

void BaseAbilityButton::OnReadyToUse() {
    SetMovementStrategy(TweenButton(hiddenPosition));
}

void BaseAbilityButton::OnNotReadyToUse() {
    // A button locked for use goes home instead of following the drag.
    if (!IsUseLocked())
        SetMovementStrategy(PressedStateMovementStrategy());
    else
        SetMovementStrategy(TweenButton(StartPosition()));
}

void BaseAbilityButton::OnUseAbility() {
    // Called for its side effect: it makes sure hiddenPosition has been measured before the next
    // line reads it.
    StartPosition();
    SetMovementStrategy(WaitAndTweenButton(DELAY_BEFORE_REAPPEAR, hiddenPosition));
}

void BaseAbilityButton::OnUseAbilityFailed() {
    SetMovementStrategy(TweenButton(StartPosition()));
}

void BaseAbilityButton::OnAbilityExecuted(corvel::Ability*) {
    SetMovementStrategy(WaitAndTweenButton(DELAY_BEFORE_REAPPEAR, StartPosition()));
}

void BaseAbilityButton::OnReadyToDiscard() {
    SetMovementStrategy(TweenButton(hiddenPosition));
}

engine::Routine BaseAbilityButton::TweenButton(glm::vec3 destination) {
    const glm::vec3 start = dragTransform->Owner().WorldPosition();
    // A distance of 1200 at speed 2400 takes half a second. A speed of zero or less gives no time
    // at all, so the loop, with its division, is skipped and the body jumps to the destination.
    const float timeNeeded = tweenSpeed > 0 ? glm::distance(start, destination) / tweenSpeed : 0.f;
    float timePassed = 0;
    while (timePassed < timeNeeded) {
        co_yield engine::NextFrame{};
        PlaceBody(glm::mix(start, destination, std::min(timePassed / timeNeeded, 1.f)));
        timePassed += engine::Application::Current().Time().deltaTime;
    }
    // The loop can end before a step lands exactly on the destination, so the body is placed there
    // once more.
    PlaceBody(destination);
}

engine::Routine BaseAbilityButton::WaitAndTweenButton(float wait, glm::vec3 destination) {
    co_yield engine::WaitForSeconds{wait};
    co_yield TweenButton(destination);
}

engine::Routine BaseAbilityButton::PressedStateMovementStrategy() {
    for (;;) {
        // Only the vertical part of the drag is shown, held between home and the rise height: with
        // a rise of 25, an offset of 60 shows as 25 and one of -10 as 0. The loop has no end of
        // its own and runs until the movement is replaced or stopped.
        const float rise = std::clamp(Offset().y, 0.f, riseHeight);
        PlaceBody(StartPosition() + glm::vec3(0, rise, 0));
        co_yield engine::NextFrame{};
    }
}

void BaseAbilityButton::OnDestroy() {
    // Other buttons refuse to begin a drag while there is a current one, so a destroyed button
    // gives up its claim.
    if (IsCurrentAbilityButton(this)) Holder().button = nullptr;
    movement.Stop();
    OnAbilityCleanupEvent.Raise();
    OnFinalCleanupEvent.Raise();
}

}  // namespace corvel
