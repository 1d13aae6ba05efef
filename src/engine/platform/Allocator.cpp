#include "engine/platform/Allocator.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvel::engine {

void Allocator::KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        // A fixed threshold also stops the allocator from raising it to the size of each large block freed,
        // which would send the next picture's pixels into the heap. Smaller blocks, such as a frame's draw
        // lists, come and go every frame and are cheaper in the heap.
        mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    });
#endif
}

void Allocator::ReturnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace corvel::engine
