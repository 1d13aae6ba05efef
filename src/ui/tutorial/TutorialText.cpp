/*
 * Places a text pop-up and polls for a tap each frame. Set clears Done, and the next tap sets it
 * again, raises OnClick and drops its handlers.
 */
#include "ui/tutorial/TutorialText.h"

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/text/Text.h"

namespace corvel {

void TutorialText::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("destroyOnClick", destroyOnClick);
}

engine::RectTransform& TutorialText::PopupRect() const {
    return *popupRect;
}

void TutorialText::SetPositioning(glm::vec2 anchor, glm::vec2 offset) {
    auto& rect = PopupRect();
    // Pivot and anchor share one point, so with (1, 0) and offset (-20, 30) the pop-up's bottom
    // right corner sits 20 left of and 30 above its parent's.
    rect.SetPivot(anchor);
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(offset);
}

void TutorialText::Set(std::string displayText, std::optional<bool> destroyOnClick) {
    if (destroyOnClick) this->destroyOnClick = *destroyOnClick;
    Done = false;
    text->SetText(std::move(displayText));
}

void TutorialText::Update() {
    auto& app = engine::Application::Current();
    if (!engine::EventSystem::Of(app).GetInput().PrimaryPressedThisFrame()) return;
    Done = true;
    // Destroy must leave this object alive for now, as OnClick is still used below.
    if (destroyOnClick) app.Destroy(Owner());
    OnClick.Raise();
    OnClick.Clear();
}

}  // namespace corvel
