#pragma once
// Running a Python oracle of tests/analysis/oracles: arrays go both ways as little-endian IEEE
// doubles in files of a private temporary folder; the script runs from an argument vector under
// the system's interpreter (which sees Debian's numpy and scipy).
#include "shell/config_temp_dir.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vk::analysis::test {

namespace fs = std::filesystem;

// A private temporary folder, removed with everything in it.
class OracleFolder : public vk::test::ConfigTempDir {
public:
    fs::path operator/(const std::string& name) const { return path() / name; }
};

inline void writeDoubles(const fs::path& p, std::span<const double> v) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(v.data()),
              static_cast<std::streamsize>(v.size() * sizeof(double)));
}

inline std::vector<double> readDoubles(const fs::path& p) {
    const std::string bytes = vk::test::slurp(p);
    std::vector<double> v(bytes.size() / sizeof(double));
    std::memcpy(v.data(), bytes.data(), v.size() * sizeof(double));
    return v;
}

inline std::vector<std::uint8_t> readBytes(const fs::path& p) {
    const std::string bytes = vk::test::slurp(p);
    return {bytes.begin(), bytes.end()};
}

// Runs tests/analysis/oracles/<script> with the folder as its only argument; its exit status.
inline int runOracle(const std::string& script, const fs::path& folder) {
    const std::string interpreter = "/usr/bin/python3";
    const std::string file = std::string(VKDORAN_SOURCE_DIR) + "/tests/analysis/oracles/" + script;
    const std::string arg = folder.string();
    std::vector<char*> argv{const_cast<char*>(interpreter.c_str()), const_cast<char*>(file.c_str()),
                            const_cast<char*>(arg.c_str()), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The largest absolute value of a sequence (at least `floor`).
inline double largest(std::span<const double> v, double floor = 0) {
    double m = floor;
    for (double x : v)
        m = std::max(m, std::abs(x));
    return m;
}

} // namespace vk::analysis::test
