#pragma once

#include <memory>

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

}  // namespace corvel::engine
