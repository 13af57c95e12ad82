#pragma once
// How many processors the work of this process may spread over.

namespace vk::process {

// The processors this process may run on (a container or taskset may allow fewer than the machine
// has); at least 1.
int usableProcessors();

} // namespace vk::process
