#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace corvel::engine {

class Node;
class RectTransform;

/// The layout pass. Rectangles whose layout changed are marked; at the layout step of the frame each
/// marked tree is laid out once, in four passes: horizontal sizes (children before parents), horizontal
/// placement (parents before children), then the same vertically, so that text knows its width before it
/// is asked for its height. A screen in which nothing was marked does no layout at all.
class LayoutRebuilder {
public:
    /// Marks the tree that lays this rectangle out: the rectangle itself, or the outermost of the layout
    /// groups directly above it. Nothing is marked when nothing controls it. Marks made while layouts are
    /// being rebuilt take effect in the next frame.
    static void MarkLayoutForRebuild(RectTransform& rect);
    /// Lays the rectangle's tree out now.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    static bool IsRebuilding();
    /// Whether the tree that lays this rectangle out is being laid out now: a size that the pass gives a
    /// rectangle of its own tree is seen by the rest of that pass, and needs no mark for the next frame.
    static bool IsBeingLaidOut(RectTransform& rect);

    /// Lays out every marked tree; the UI system calls this at the layout step.
    void RebuildMarked();
    std::size_t PendingCount() const { return marked.size(); }
    /// How many trees were laid out, since the start; for tests and benchmarks.
    std::uint64_t RebuildCount() const { return rebuilds; }

private:
    /// The root of the tree that lays the rectangle out; with tellGroups, each group on the way up hears
    /// which of its children was marked.
    static RectTransform* RootOf(RectTransform& rect, bool tellGroups);
    void Mark(RectTransform& root);
    void Rebuild(RectTransform& root);

    std::vector<Ref<RectTransform>> marked;
    std::vector<Ref<RectTransform>> deferred;
    bool rebuilding = false;
    const RectTransform* current = nullptr;
    std::uint64_t rebuilds = 0;
};

}  // namespace corvel::engine
