#pragma once
// Which opener suits a file, chosen from its file name only (never from its folders).
#include <filesystem>
#include <optional>
#include <string_view>

namespace vk::files {

enum class Opener { Trace, Group, Recorder, Persistence, Setup, Image, FunctionResult };

struct OpenerChoice {
    Opener opener;
    int idxEx;                   // type index for the Open dialog's default filter
    std::string_view openerName; // the opener to call with userFlag 1
    bool operator==(const OpenerChoice&) const = default;
};

// The file name is searched, without regard to case and anywhere in the name, for ".trc" or
// ".tran", ".grf", ".rec", ".per", ".cfg", ".png" or ".bmp", ".sfc", in that order; the first hit
// wins (so "x.trc.cfg" is a trace). nullopt: no supported type (error 3, idxEx unchanged).
std::optional<OpenerChoice> chooseOpener(const std::filesystem::path& path);

} // namespace vk::files
