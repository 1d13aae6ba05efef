#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>

#include "engine/scene/RectTransform.h"

namespace corvel::engine::LayoutUtility {

float GetLayoutProperty(const RectTransform& rect,
                        const std::function<float(const ILayoutElement&)>& property, float fallback) {
    float value = fallback;
    int priority = std::numeric_limits<int>::min();
    for (const auto& component : rect.Owner().Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        const auto* element = dynamic_cast<const ILayoutElement*>(component.get());
        if (!element) continue;
        const int elementPriority = element->LayoutPriority();
        if (elementPriority < priority) continue;
        const float given = property(*element);
        if (!(given >= 0)) continue;
        if (elementPriority > priority) {
            value = given;
            priority = elementPriority;
        } else if (given > value) {
            value = given;
        }
    }
    return value;
}

float GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const auto& e) { return e.MinWidth(); }, 0)
                     : GetLayoutProperty(rect, [](const auto& e) { return e.MinHeight(); }, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        axis == 0 ? GetLayoutProperty(
                        rect, [](const auto& e) { return e.PreferredWidth(); }, 0)
                  : GetLayoutProperty(rect, [](const auto& e) { return e.PreferredHeight(); }, 0);
    return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const auto& e) { return e.FlexibleWidth(); }, 0)
                     : GetLayoutProperty(rect, [](const auto& e) { return e.FlexibleHeight(); }, 0);
}

bool IsIgnored(const Node& node) {
    bool any = false;
    for (const auto& component : node.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (const auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(component.get())) {
            if (!ignorer->IgnoreLayout()) return false;
            any = true;
        }
    }
    return any;
}

}  // namespace corvel::engine::LayoutUtility
