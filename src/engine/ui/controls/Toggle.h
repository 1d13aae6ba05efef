#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/controls/Selectable.h"

namespace corvel::engine {

class Graphic;
class ToggleGroup;

CORVEL_ENUM(ToggleTransition, std::int32_t, None, Fade)

/// A control that is on or off; a click flips it. Its graphic (a check mark) shows while it is on. In a
/// group, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> OnValueChanged;

    void Describe(Fields& fields) override;

    bool IsOn() const { return isOn; }
    /// Raises OnValueChanged when the value changes.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* Group() const { return group.Get(); }
    void SetGroup(ToggleGroup* value);
    Graphic* CheckGraphic() const { return graphic.Get(); }
    void SetCheckGraphic(Graphic* value);

    void OnPointerClick(PointerEventData& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowCheck(bool instant);

    bool isOn = false;
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;
};

/// The toggles of which at most one is on; with allowSwitchOff false, one always is once any was.
class ToggleGroup final : public Component {
public:
    void Describe(Fields& fields) override;

    bool AllowSwitchOff() const { return allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(const Toggle& toggle);
    /// Turns every other toggle off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    /// Turns the first toggle on when none is and the group must have one.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    bool allowSwitchOff = false;
    std::vector<Ref<Toggle>> toggles;
};

}  // namespace corvel::engine
