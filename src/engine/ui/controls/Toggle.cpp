/*
 * Keeps an on/off state, fades a check graphic to match it, and lets a group hold its members to
 * one choice. Clicks, the Return key and code all end in Toggle::Set, which stores the state,
 * consults the group, fades the graphic and then raises the event. The group answers by calling
 * Set on the other members, so the two classes call each other in turn. This relies on a toggle
 * being registered and already on before the group is notified.
 */
#include "engine/ui/controls/Toggle.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/ui/graphics/Graphic.h"

namespace corvel::engine {

void Toggle::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields.Optional("isOn", isOn);
    fields.Optional("toggleTransition", toggleTransition);
    fields.Optional("group", group);
    fields.Optional("graphic", graphic);
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (auto* old = group.Get()) old->UnregisterToggle(*this);
    group = Ref<ToggleGroup>(value);
    if (value && IsActiveAndEnabled()) {
        // Registered before notifying: a member being switched off asks AnyTogglesOn, which must
        // find this toggle in the list. A disabled toggle is left out here and joins in OnEnable.
        value->RegisterToggle(*this);
        if (isOn) value->NotifyToggleOn(*this);
    }
}

void Toggle::SetCheckGraphic(Graphic* value) {
    graphic = Ref<Graphic>(value);
    ShowCheck(true);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowCheck(true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (auto* owner = group.Get()) owner->RegisterToggle(*this);
    ShowCheck(true);
}

void Toggle::OnDisable() {
    // Once out of the list, this toggle no longer counts as the group's one that is on.
    if (auto* owner = group.Get()) owner->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::Update() {
    if (!IsSelected() || !Application::HasCurrent()) return;
    const auto& input = EventSystem::Of(Application::Current()).GetInput();
    if (input.KeyDown(Key::Return) && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    // Stored before the group is asked. When A goes on while B is on, B's own Set sees A on and
    // may stay off. When the last one goes off, AnyTogglesOn finds none, and the state is put back
    // below.
    isOn = value;
    if (auto* owner = group.Get(); owner && IsActiveAndEnabled()) {
        // A group that cannot be switched off keeps this one on when it was the last.
        if (isOn || (!owner->AnyTogglesOn() && !owner->AllowSwitchOff())) {
            isOn = true;
            owner->NotifyToggleOn(*this, notify);
        }
    }
    ShowCheck(toggleTransition == ToggleTransition::None);
    // Passes the state as the group left it, which can differ from the argument. Toggles switched
    // off on the way have raised their events by now.
    if (notify) OnValueChanged.Raise(isOn);
}

void Toggle::ShowCheck(bool instant) {
    // Fades in unscaled time, so the check still moves while the game's time scale is zero.
    if (auto* check = graphic.Get()) check->CrossFadeAlpha(isOn ? 1 : 0, instant ? 0 : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void ToggleGroup::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("allowSwitchOff", allowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // SetGroup and OnEnable can both register the same toggle, so duplicates are refused.
    for (const auto& entry : toggles)
        if (entry.Get() == &toggle) return;
    toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(const Toggle& toggle) {
    std::erase_if(toggles, [&](const auto& entry) { return !entry || entry.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Iterates over a copy, since listeners may register or unregister toggles, which would
    // invalidate iterators into the list.
    const auto snapshot = toggles;
    for (const auto& entry : snapshot) {
        Toggle* other = entry.Get();
        if (!other || other == &toggle) continue;
        if (sendCallback)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles.begin(), toggles.end(),
                       [](const auto& entry) { return entry && entry->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& entry : toggles)
        if (entry && entry->IsOn()) on.push_back(entry.Get());
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = allowSwitchOff;
    // Lifted for the loop; otherwise Set would turn the last toggle straight back on. The group
    // can therefore end with none on, even when switching off is not allowed.
    allowSwitchOff = true;
    const auto snapshot = toggles;
    for (const auto& entry : snapshot) {
        if (!entry) continue;
        if (sendCallback)
            entry->SetIsOn(false);
        else
            entry->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (const auto& entry : toggles)
        if (entry) {
            entry->SetIsOn(true);
            // Leaves at once, as listeners run by SetIsOn may have changed the list being
            // iterated.
            return;
        }
}

}  // namespace corvel::engine
