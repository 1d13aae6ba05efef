/*
 * Finds the layout roles that a node's components play, and settles which minimum, preferred and
 * flexible size they give between them. Roles come from a cache of pointer distances kept per
 * type, so the dynamic casts run once for each type on a thread and later lookups only add an
 * offset. The size readers walk the node's components, drop those that take no part, and let
 * priority choose among the rest. They read what the elements hold at that moment and compute
 * nothing, so an element must have calculated an axis before that axis is read.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/RectTransform.h"

namespace corvel::engine::LayoutUtility {
namespace {

// An interface base may sit before the Component part, which makes its distance negative, so -1
// could be a real distance; the lowest value stands for "not implemented".
constexpr std::ptrdiff_t NONE = std::numeric_limits<std::ptrdiff_t>::min();

/// Where a type's interfaces sit from its Component part. An object's layout is fixed by its most
/// derived type, so the distances found by casting one component hold for every component of that type.
struct TypeRoles {
    std::ptrdiff_t element = NONE;
    std::ptrdiff_t controller = NONE;
    std::ptrdiff_t ignorer = NONE;
    std::ptrdiff_t group = NONE;
    bool selfController = false;
};

template <class T>
std::ptrdiff_t OffsetOf(Component& component) {
    // The cast also yields null when the type holds T twice. A group that was a self controller
    // too would have two separate ILayoutController bases, and so no controller role.
    auto* cast = dynamic_cast<T*>(&component);
    if (!cast) return NONE;
    return reinterpret_cast<const std::byte*>(cast) - reinterpret_cast<const std::byte*>(&component);
}

template <class T>
T* At(Component& component, std::ptrdiff_t offset) {
    // T must be the interface whose distance was measured, since nothing checks the cast below.
    // The pointer reaches into the component and lives only as long as it does.
    if (offset == NONE) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<std::byte*>(&component) + offset);
}

const TypeRoles& TypeRolesOf(Component& component) {
    // Facts about the program's types, the same for every application, remembered for each thread (each
    // runs frames of its own). Every type keeps its own entry, found through a small table of the types
    // met last: types that share a slot of it take turns there, but never cast again.
    struct Slot {
        const std::type_info* type = nullptr;
        const TypeRoles* roles = nullptr;
    };
    constexpr std::size_t SLOTS = 256;
    thread_local std::array<Slot, SLOTS> recent;
    thread_local std::unordered_map<const std::type_info*, TypeRoles> known;
    const std::type_info* type = &typeid(component);
    // Shifting drops low address bits that alignment leaves alike. Types at 0x1000 and 0x1010 get
    // slots 0 and 1, while 0x2000 shares slot 0 with the first.
    Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % SLOTS];
    if (slot.type == type) return *slot.roles;
    auto found = known.find(type);
    if (found == known.end()) {
        TypeRoles roles;
        roles.element = OffsetOf<ILayoutElement>(component);
        roles.controller = OffsetOf<ILayoutController>(component);
        roles.ignorer = OffsetOf<ILayoutIgnorer>(component);
        roles.group = OffsetOf<ILayoutGroup>(component);
        roles.selfController = dynamic_cast<ILayoutSelfController*>(&component) != nullptr;
        found = known.emplace(type, roles).first;
    }
    // The slot may point into the map because an unordered_map never moves its elements when it
    // grows, and nothing is erased from this one.
    slot = {type, &found->second};
    return found->second;
}

template <class Property>
float Winning(const RectTransform& rect, const Property& property, float fallback) {
    float value = fallback;
    const Node& node = rect.Owner();
    if (!IsLaidOut(node)) return value;
    int priority = std::numeric_limits<int>::min();
    for (const auto& component : node.Components()) {
        if (!TakesPart(*component)) continue;
        const auto* element = RolesOf(*component).element;
        if (!element) continue;
        const int elementPriority = element->LayoutPriority();
        if (elementPriority < priority) continue;
        const float given = property(*element);
        // Written as a negation so that NaN is refused along with negatives. A refused value
        // leaves the priority alone: if priority 1 gives -1 and priority 0 gives 80, the result is
        // 80.
        if (!(given >= 0)) continue;
        // The first accepted value replaces the fallback even when smaller: with a fallback of 10,
        // a given 5 yields 5.
        if (elementPriority > priority) {
            value = given;
            priority = elementPriority;
        } else if (given > value) {
            value = given;
        }
    }
    return value;
}

/// The value that an element of the highest priority gives, the largest of them if several do; values
/// below 0 give none.
struct Winner {
    float value;
    int priority = std::numeric_limits<int>::min();

    void Offer(float given, int elementPriority) {
        // The same rule as in Winning; the two must change together, or GetSizes would disagree
        // with the getters for a single size.
        if (elementPriority < priority || !(given >= 0)) return;
        if (elementPriority > priority) {
            value = given;
            priority = elementPriority;
        } else if (given > value) {
            value = given;
        }
    }
};

}  // namespace

LayoutRoles RolesOf(Component& component) {
    const auto& roles = TypeRolesOf(component);
    return {At<ILayoutElement>(component, roles.element), At<ILayoutController>(component, roles.controller),
            At<const ILayoutIgnorer>(component, roles.ignorer), At<ILayoutGroup>(component, roles.group),
            roles.selfController};
}

// Judges the component alone; whether its node is live and active is for IsLaidOut, which callers
// ask first.
bool TakesPart(const Component& component) {
    return component.Enabled() && component.HasAwoken() && !component.IsDestroyed();
}

bool IsLaidOut(const Node& node) {
    return node.IsLive() && node.ActiveInHierarchy();
}

bool HasEnabledGroup(const Node& node) {
    if (!IsLaidOut(node)) return false;
    for (const auto& component : node.Components())
        if (TakesPart(*component) && RolesOf(*component).group) return true;
    return false;
}

// A negative fallback lets the caller tell "no element gives this" from a given 0.
float GetLayoutProperty(const RectTransform& rect,
                        const std::function<float(const ILayoutElement&)>& property, float fallback) {
    return Winning(rect, property, fallback);
}

float GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Winning(
                           rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                     : Winning(rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        axis == 0 ? Winning(
                        rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                  : Winning(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
    // An element may prefer less than the minimum that wins: minimum 120 and preferred 100 give
    // 120.
    return std::max(GetMinSize(rect, axis), preferred);
}

LayoutSizes GetSizes(const RectTransform& rect, int axis) {
    // Each size keeps its own priority, so different elements can win. If priority 2 gives minimum
    // 20 and preferred -1, and priority 1 gives 50 and 100, the result is 20 and 100.
    Winner min{0}, preferred{0}, flexible{0};
    const Node& node = rect.Owner();
    if (IsLaidOut(node)) {
        for (const auto& component : node.Components()) {
            if (!TakesPart(*component)) continue;
            const auto* element = RolesOf(*component).element;
            if (!element) continue;
            const int priority = element->LayoutPriority();
            if (axis == 0) {
                min.Offer(element->MinWidth(), priority);
                preferred.Offer(element->PreferredWidth(), priority);
                flexible.Offer(element->FlexibleWidth(), priority);
            } else {
                min.Offer(element->MinHeight(), priority);
                preferred.Offer(element->PreferredHeight(), priority);
                flexible.Offer(element->FlexibleHeight(), priority);
            }
        }
    }
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Winning(
                           rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                     : Winning(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

bool IsIgnored(const Node& node) {
    if (!IsLaidOut(node)) return false;
    bool any = false;
    for (const auto& component : node.Components()) {
        if (!TakesPart(*component)) continue;
        if (const auto* ignorer = RolesOf(*component).ignorer) {
            // One ignorer that declines settles it, whatever the others say, so the node is left
            // out only when all that take part agree. Without any ignorer it stays in.
            if (!ignorer->IgnoreLayout()) return false;
            any = true;
        }
    }
    return any;
}

}  // namespace corvel::engine::LayoutUtility
