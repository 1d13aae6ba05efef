#pragma once

#include <cstddef>

namespace corvel::engine {

class Node;

/// Something that has sizes for the layout pass: minimum, preferred and flexible per axis, -1 where it
/// gives none. When several on one rectangle give a size, the one with the highest priority wins, and the
/// largest among equals.
struct ILayoutElement {
    virtual ~ILayoutElement() = default;
    /// Called before the sizes of that axis are read, children before parents.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 1; }
};

/// Something that moves and sizes rectangles in the layout pass, parents before children.
struct ILayoutController {
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller of its children's rectangles (a row, a grid). A group may let a pass lay out only the
/// children that came after those of its last pass, when nothing else changed.
struct ILayoutGroup : ILayoutController {
    /// Heard when a rectangle is marked, by each group on the way up to its tree's root: something in
    /// this child's subtree changed.
    virtual void ChildMarked(const Node& child) {}
    /// Called at the start of each pass that reaches the group, before its children are measured, and at
    /// the end of that pass.
    virtual void BeginLayout() {}
    virtual void EndLayout() {}
    /// How many of the node's first children keep the sizes and places that the last pass gave them, so
    /// that this pass need not walk them; asked before each walk of the children.
    virtual std::size_t KeptChildren() const { return 0; }
};

/// A controller of its own rectangle (a fitter); runs before the node's other controllers.
struct ILayoutSelfController : ILayoutController {};

/// Asks the layout groups above to leave the node alone.
struct ILayoutIgnorer {
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

}  // namespace corvel::engine
