#pragma once

#include <cstddef>
#include <memory>

#include "engine/scene/Node.h"

namespace corvel::engine {

class Component;
class Node;

/// Deep copies of node trees. A copy has the described fields of every component at their present
/// values; references to objects inside the copied tree point at the copies, others are kept. The copy
/// is free (in no scene), so nothing in it wakes before all of it exists.
class Cloner {
public:
    static std::shared_ptr<Node> Clone(const Node& original);
    /// Copies described fields from one component to another of the same type, references unchanged.
    static void CopyFields(Component& from, Component& to);
};

/// A copy of the original under the parent (keeping its local placement, or its world placement with
/// keepWorld), or at the root of the active scene. It wakes as it is placed when it is active.
std::shared_ptr<Node> Instantiate(const Node& original, Node* parent, bool keepWorld = false);

/// A copy of the component's node; returns the copy of the component.
template <class T>
T& Instantiate(const T& original, Node* parent, bool keepWorld = false) {
    const Node& node = original.Owner();
    std::size_t index = 0;
    while (node.Components()[index].get() != &original) ++index;
    auto copy = Instantiate(node, parent, keepWorld);
    return static_cast<T&>(*copy->Components()[index]);
}

}  // namespace corvel::engine
