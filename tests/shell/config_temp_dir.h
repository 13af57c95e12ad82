#pragma once
// A private temporary folder for one test, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vk::test {

class ConfigTempDir {
public:
    ConfigTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vkcfg-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ConfigTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ConfigTempDir(const ConfigTempDir&) = delete;
    ConfigTempDir& operator=(const ConfigTempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void spit(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace vk::test
