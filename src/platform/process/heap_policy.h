#pragma once
// How the C library's allocator treats the large buffers of traces (a 100,000-point trace takes
// hundreds of kilobytes, several times over between the file, its decoding and its plot).

namespace vk::process {

// Buffers up to 32 MB come from the heap and stay with the process when freed (up to 64 MB of
// free memory at the heap's top), so that the next trace reuses them. Left to itself, the allocator hands
// such memory back to the system on every free and the next trace faults every page in again:
// opening a trace took twice as long.
void keepFreedBuffersForReuse();

} // namespace vk::process
