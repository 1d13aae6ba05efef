/*
 * Turns pointer events and interactability into one of four shown states, and lets a button be
 * pressed by click or key. The pointer handlers record flags and call EvaluateAndTransition, which
 * derives the state through CurrentSelectionState and passes it to DoStateTransition to be drawn.
 * Selection is kept apart: it has no part in the shown state, but decides whether a button listens
 * to the keyboard. Both ways of pressing a button meet in Press, which makes the checks for them.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/scene/Actions.h"

#include "engine/core/Application.h"
#include "engine/render/Sprite.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"

namespace corvel::engine {
namespace {

Color Times(const Color& color, float factor) {
    // Alpha is scaled along with the colour, so a factor of 0.5 also halves the opacity.
    return {color.r * factor, color.g * factor, color.b * factor, color.a * factor};
}

}  // namespace

void ColorBlock::Describe(Fields& fields) {
    fields.Optional("normalColor", normalColor);
    fields.Optional("highlightedColor", highlightedColor);
    fields.Optional("pressedColor", pressedColor);
    fields.Optional("disabledColor", disabledColor);
    fields.Optional("colorMultiplier", colorMultiplier);
    fields.Optional("fadeDuration", fadeDuration);
}

const Color& ColorBlock::For(SelectionState state) const {
    switch (state) {
        case SelectionState::Highlighted:
            return highlightedColor;
        case SelectionState::Pressed:
            return pressedColor;
        case SelectionState::Disabled:
            return disabledColor;
        default:
            return normalColor;
    }
}

void SpriteState::Describe(Fields& fields) {
    fields.Optional("highlightedSprite", highlightedSprite);
    fields.Optional("pressedSprite", pressedSprite);
    fields.Optional("disabledSprite", disabledSprite);
}

void Selectable::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("interactable", interactable);
    fields.Optional("transition", transition);
    fields.Optional("colors", colors);
    fields.Optional("spriteState", spriteState);
    fields.Optional("targetGraphic", targetGraphic);
}

void Selectable::SetInteractable(bool value) {
    if (value == interactable) return;
    interactable = value;
    if (!interactable) {
        // The press is dropped so that the control does not come back as Pressed when it is made
        // interactable again. pointerInside is kept, so it can come back Highlighted.
        pointerDown = false;
        if (selected && Application::HasCurrent())
            EventSystem::Of(Application::Current()).SetSelected(nullptr);
    }
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
    // Without an owner there are no groups to ask, and the control's own flag decides alone.
    return interactable && (!OwnerOrNull() || CanvasGroup::AllowsInteraction(Owner()));
}

void Selectable::SetColors(const ColorBlock& value) {
    colors = value;
    // A restyle is no change of state, so it shows at once instead of fading.
    EvaluateAndTransition(true);
}

void Selectable::SetTargetGraphic(Graphic* value) {
    targetGraphic = Ref<Graphic>(value);
    EvaluateAndTransition(true);
}

Image* Selectable::GetImage() const {
    return dynamic_cast<Image*>(targetGraphic.Get());
}

SelectionState Selectable::CurrentSelectionState() const {
    // The order sets the precedence. Disabled hides a press still held, and Pressed outlasts the
    // pointer leaving, since OnPointerExit clears only pointerInside.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown) return SelectionState::Pressed;
    if (pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (!IsActiveAndEnabled() || !Application::HasCurrent()) return;
    EventSystem::Of(Application::Current()).SetSelected(&Owner());
}

void Selectable::OnPointerDown(PointerEventData& event) {
    if (!IsInteractable()) return;
    pointerDown = true;
    Select();
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& event) {
    // Cleared without asking IsInteractable: if a group shut off input during the press, the flag
    // would otherwise stay set and show Pressed once input is allowed again.
    pointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData& event) {
    pointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData& event) {
    pointerInside = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect() {
    selected = true;
}

void Selectable::OnDeselect() {
    selected = false;
}

void Selectable::OnCanvasGroupChanged() {
    EvaluateAndTransition(false);
}

void Selectable::Awake() {
    // A graphic that is already set is kept; the lookup only fills an empty reference.
    if (!targetGraphic)
        if (auto* graphic = GetComponent<Graphic>()) targetGraphic = Ref<Graphic>(graphic);
}

void Selectable::OnEnable() {
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    InstantClearState();
}

void Selectable::EvaluateAndTransition(bool instant) {
    // Flags may still change while the control is inactive; nothing is drawn then, and OnEnable
    // shows the resulting state.
    if (!IsActiveAndEnabled()) return;
    DoStateTransition(CurrentSelectionState(), instant);
}

void Selectable::InstantClearState() {
    pointerInside = false;
    pointerDown = false;
    // Calls DoStateTransition directly, because EvaluateAndTransition does nothing for an inactive
    // control and would choose Disabled for one that is not interactable.
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    switch (transition) {
        case SelectableTransition::ColorTint:
            // The multiplier is applied here, not in For: a pressed channel of 0.78 with a
            // multiplier of 0.5 is sent as 0.39. A target that is gone is skipped.
            if (auto* graphic = targetGraphic.Get())
                graphic->CrossFadeColor(Times(colors.For(state), colors.colorMultiplier),
                                        instant ? 0 : colors.fadeDuration, true, true);
            break;
        case SelectableTransition::SpriteSwap:
            if (auto* image = GetImage()) {
                // Normal has no entry in SpriteState, so it passes a null override. A target
                // graphic that is not an image never gets this far.
                const Ref<Sprite>* swap = state == SelectionState::Highlighted
                                              ? &spriteState.highlightedSprite
                                          : state == SelectionState::Pressed  ? &spriteState.pressedSprite
                                          : state == SelectionState::Disabled ? &spriteState.disabledSprite
                                                                              : nullptr;
                image->SetOverrideSprite(swap ? swap->Lock() : nullptr);
            }
            break;
        default:
            break;
    }
}

void Button::OnPointerClick(PointerEventData& event) {
    Press();
}

void Button::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields.Optional("action", action);
}

void Button::Press() {
    // OnPointerClick and Update do not check this themselves, so a click or key on a disabled
    // button stops here.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Raise();
    // A listener of OnClick may destroy the button, so this is tested after the event and before
    // Owner is used.
    if (!action.Empty() && !IsDestroyed()) RunAction(Owner(), action);
}

void Button::Update() {
    // Every enabled button may see the same key, so only the selected one answers it.
    if (!IsSelected() || !Application::HasCurrent()) return;
    const auto& input = EventSystem::Of(Application::Current()).GetInput();
    if (input.KeyDown(Key::Return) || input.KeyDown(Key::KeypadEnter)) Press();
}

}  // namespace corvel::engine
