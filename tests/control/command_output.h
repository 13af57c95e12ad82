#pragma once
// The standard output of a shell command line (the tests' PIL oracle runs this way).
#include <cstdio>
#include <memory>
#include <string>

namespace vk::testing {

inline std::string commandOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buf[512];
    while (pipe && std::fgets(buf, sizeof buf, pipe.get()))
        out += buf;
    return out;
}

} // namespace vk::testing
