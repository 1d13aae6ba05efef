#include "ui/ClickBlocker.h"

#include "engine/scene/Fields.h"

namespace corvel {

void ClickBlocker::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("active", active);
}

void ClickBlocker::Awake() {
    for (auto& image : images)
        if (auto* catcher = image.Get()) catcher->SetEnabled(false);
}

void ClickBlocker::SetActive(bool value) {
    for (auto& image : images)
        if (auto* catcher = image.Get()) catcher->SetEnabled(value);
    active = value;
}

ClickBlocker* ClickBlocker::MakeInCanvasOf(engine::Node&) {
    // Window content draws through the widget toolkit's canvases; without one there is nothing to block.
    return nullptr;
}

}  // namespace corvel
