#pragma once

#include <cstdint>

namespace corvel::engine {

/// Counts the changes that the frame's passes keep their work against. A change of structure (a node or
/// component added, removed, moved, switched on or off, woken or destroyed) alters which components the
/// update passes run; it and any other change to what is drawn (a transform, a colour, a text, a texture, a
/// camera) alter the picture. A pass compares the counter with the one it last worked at, so a still screen
/// costs neither a walk of the scenes nor a new triangle list. The counters only grow and are only compared
/// for equality, so they need no reset between applications.
class SceneChanges {
public:
    static void Structure() {
        ++structure;
        ++picture;
    }
    static void Picture() { ++picture; }
    /// Sets a field that what is drawn depends on, counting a change only when the value is new.
    template <class T>
    static void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Picture();
    }

    static std::uint64_t StructureRevision() { return structure; }
    static std::uint64_t PictureRevision() { return picture; }

private:
    inline static std::uint64_t structure = 1;
    inline static std::uint64_t picture = 1;
};

}  // namespace corvel::engine
