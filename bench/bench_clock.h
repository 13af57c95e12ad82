// CPU time of the whole benchmark process, every thread included (drawing may use several).
#pragma once

#include <ctime>

namespace vk::bench {

inline double processCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

} // namespace vk::bench
