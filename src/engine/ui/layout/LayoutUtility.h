#pragma once

#include <functional>

#include "engine/ui/layout/LayoutInterfaces.h"

namespace corvel::engine {

class Component;
class RectTransform;
class Node;

/// Reads the sizes that a rectangle's layout elements give, as the layout pass combines them. Axis 0 is
/// the width, 1 the height.
namespace LayoutUtility {

float GetMinSize(const RectTransform& rect, int axis);
/// Never below the minimum.
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
inline float GetMinWidth(const RectTransform& rect) {
    return GetMinSize(rect, 0);
}
inline float GetMinHeight(const RectTransform& rect) {
    return GetMinSize(rect, 1);
}
inline float GetPreferredWidth(const RectTransform& rect) {
    return GetPreferredSize(rect, 0);
}
inline float GetPreferredHeight(const RectTransform& rect) {
    return GetPreferredSize(rect, 1);
}
inline float GetFlexibleWidth(const RectTransform& rect) {
    return GetFlexibleSize(rect, 0);
}
inline float GetFlexibleHeight(const RectTransform& rect) {
    return GetFlexibleSize(rect, 1);
}

/// A rectangle's minimum, preferred (never below the minimum) and flexible size along an axis.
struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};
/// The three sizes at once, each won as GetMinSize, GetPreferredSize and GetFlexibleSize win it, from one
/// look at the node's elements: what a layout group asks of each of its children.
LayoutSizes GetSizes(const RectTransform& rect, int axis);

/// The value of the winning element (highest priority, then largest), or the fallback when none gives
/// one (is below 0).
float GetLayoutProperty(const RectTransform& rect,
                        const std::function<float(const ILayoutElement&)>& property, float fallback);

/// Whether the node's ignorers all ask to be left out (a node with none is laid out).
bool IsIgnored(const Node& node);

/// The parts that a component plays in the layout pass, null or false for those its type has not.
struct LayoutRoles {
    ILayoutElement* element = nullptr;
    ILayoutController* controller = nullptr;
    const ILayoutIgnorer* ignorer = nullptr;
    ILayoutGroup* group = nullptr;
    bool selfController = false;
};

/// The component's parts, which depend on its type alone and are looked up once for each type: casting
/// every component of every node in turn was most of the cost of a layout pass.
LayoutRoles RolesOf(Component& component);

/// Whether the component takes part in layout now: enabled, awake and not destroyed, on a node that is
/// live and active (which the caller has found, once for all the node's components).
bool TakesPart(const Component& component);
/// Whether a layout group on the node takes part now.
bool HasEnabledGroup(const Node& node);
/// Whether the node's components may take part at all: it is live and active in the hierarchy.
bool IsLaidOut(const Node& node);

}  // namespace LayoutUtility

}  // namespace corvel::engine
