#pragma once

namespace corvel::engine {

/// How the process takes memory from the system and gives it back. Pictures and sounds pass through
/// buffers of megabytes that live for a moment (a picture is decoded, uploaded and let go); left to
/// itself the allocator would keep their pages in its heap, resident, long after they were freed.
class Allocator {
public:
    /// Gives every block of a megabyte or more, a picture or a sound, pages of its own, handed back to the
    /// system the moment it is freed. Done once for the process; later calls do nothing.
    static void KeepLargeBlocksApart();
    /// Hands back to the system the pages of the heap that nothing uses any more, as after a load.
    static void ReturnFreePages();
};

}  // namespace corvel::engine
