/*
 * Runs one colour swatch: Setup paints it and clears the ring, a button press is passed on through
 * OnClick, and the owner answers by calling Selected.
 */
#include "screens/character/customize/ColorSelectItem.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {

void ColorSelectItem::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ColorSelectItem::Awake() {
    // A click changes nothing here; the listener decides which swatch carries the ring.
    button->OnClick.Add(this, [this] { OnClick.Raise(*this); });
}

void ColorSelectItem::Setup(int newIndex, const engine::Color& color, const engine::Color& highlightColor) {
    index = newIndex;
    colorImage->SetColor(color);
    highlightImage->SetColor(highlightColor);
    Selected(false);
}

void ColorSelectItem::Selected(bool selected) {
    selectedObject->SetActive(selected);
}

bool ColorSelectItem::IsSelected() const {
    return selectedObject && selectedObject->ActiveSelf();
}

float ColorSelectItem::Width() const {
    const auto* rect = Owner().GetComponent<engine::RectTransform>();
    // The rectangle's z is its width; without a RectTransform the width counts as 0.
    return rect ? rect->LocalRect().z : 0.0f;
}

}  // namespace corvel
