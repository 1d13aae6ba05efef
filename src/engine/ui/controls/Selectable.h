#pragma once

#include <memory>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

class Graphic;
class Image;
class Sprite;

CORVEL_ENUM(SelectionState, std::int32_t, Normal, Highlighted, Pressed, Disabled)
CORVEL_ENUM(SelectableTransition, std::int32_t, None, ColorTint, SpriteSwap)

/// The colours of a control in each of its states, a multiplier on all of them and the time a change
/// fades over, in unscaled seconds.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;

    void Describe(Fields& fields);
    bool operator==(const ColorBlock&) const = default;
    /// The colour of a state, before the multiplier.
    const Color& For(SelectionState state) const;
};

/// Sprites shown in place of the target image's own in each state.
struct SpriteState {
    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> disabledSprite;
    void Describe(Fields& fields);
};

/// The base of every control: whether it takes input, which state it shows (normal, highlighted under
/// the pointer, pressed, disabled) and how a state is shown, by default by tinting its target graphic.
/// Subclasses change how states are shown by overriding DoStateTransition. A control that is not
/// interactable, or under a fade group that is not, shows Disabled and takes no input; this is apart
/// from the component's enabled flag.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler {
public:
    void Describe(Fields& fields) override;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Interactable, and allowed by the fade groups above.
    bool IsInteractable() const;

    SelectableTransition Transition() const { return transition; }
    void SetTransition(SelectableTransition value) { transition = value; }
    const ColorBlock& Colors() const { return colors; }
    void SetColors(const ColorBlock& value);
    const SpriteState& Sprites() const { return spriteState; }
    Graphic* TargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* value);
    /// The target graphic when it is an image.
    Image* GetImage() const;

    /// The state the control shows now.
    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return pointerInside; }
    bool IsPointerDown() const { return pointerDown; }

    /// Gives the control the keyboard.
    void Select();
    bool IsSelected() const { return selected; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnSelect() override;
    void OnDeselect() override;

    /// A fade group above changed whether it lets input through.
    void OnCanvasGroupChanged();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Shows a state, at once or faded. The default follows the transition: tints the target graphic
    /// with the state's colour times the multiplier, or swaps the target image's sprite.
    virtual void DoStateTransition(SelectionState state, bool instant);
    /// Shows the current state again.
    void EvaluateAndTransition(bool instant);
    /// Forgets the pointer and shows the normal state at once (when switched off).
    void InstantClearState();

private:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Ref<Graphic> targetGraphic;
    bool pointerInside = false;
    bool pointerDown = false;
    bool selected = false;
};

/// A push button: a click on it, when it is interactable, raises OnClick; so does Return while it has
/// the keyboard.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;
    /// Run after OnClick: the action of that name offered by the window or row above the button.
    ActionName action;

    void Describe(Fields& fields) override;

    void OnPointerClick(PointerEventData& event) override;
    /// Raises OnClick as a click would, when the button is active and interactable.
    void Press();

protected:
    void Update() override;
};

}  // namespace corvel::engine
