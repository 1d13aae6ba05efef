/*
 * Moves the keyboard focus through a form's controls: Set stores their lookups, and HandleTab,
 * called once a frame, steps on through NextControl and Focus.
 */
#include "screens/world/start/FocusOrder.h"

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Selectable.h"

namespace corvel {

void FocusOrder::Set(std::vector<Control> order) {
    controls = std::move(order);
    // No control is current yet, so the first NextControl goes to -1 + 1 = 0.
    current = -1;
}

void FocusOrder::NextControl() {
    if (controls.empty()) return;
    // With four controls, 2 leads to 3, and 3 leads to 4, which is past the end and becomes 0.
    int next = current + 1;
    if (next >= static_cast<int>(controls.size())) next = 0;
    Focus(next);
}

void FocusOrder::Focus(int index) {
    if (index < 0 || index >= static_cast<int>(controls.size())) return;
    // Stored before the lookup: a missing control takes no focus, but the next Tab goes on past it
    // instead of trying it again.
    current = index;
    auto* control = controls[static_cast<std::size_t>(index)]();
    if (!control) return;
    if (auto* field = dynamic_cast<engine::InputField*>(control))
        field->ActivateInputField();
    else
        control->Select();
}

void FocusOrder::HandleTab() {
    auto& input = engine::EventSystem::Of(engine::Application::Current()).GetInput();
    if (input.KeyDown(engine::Key::Tab)) NextControl();
}

}  // namespace corvel
