#include "platform/process/heap_policy.h"

#include <malloc.h>

namespace vk::process {

namespace {
// Buffers below this size come from the heap (the largest the allocator accepts); larger ones
// are mapped on their own and handed back when freed.
constexpr int kMappedFromBytes = 32 << 20;
// Free memory at the heap's top up to this size is kept.
constexpr int kKeptFreeBytes = 64 << 20;
} // namespace

void keepFreedBuffersForReuse() {
    ::mallopt(M_MMAP_THRESHOLD, kMappedFromBytes);
    ::mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
}

} // namespace vk::process
