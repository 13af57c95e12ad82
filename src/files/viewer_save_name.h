#pragma once
// The name a viewer's Save proposes for the file it shows: the viewer's kind gives the extension
// (a setup: .cfg; an image: .png for a PNG file, named .png or, for a screen copy received from an
// instrument, .tmpp; .bmp otherwise), the shown file's name less its last extension gives the
// name. A file the program created itself proposes no name, only its extension.
#include <filesystem>
#include <string>

namespace vk::files {

enum class ViewerKind { Image, Setup };

struct SaveProposal {
    std::string extension; // ".png", ".bmp" or ".cfg"
    std::string pattern;   // the default name ("scan.png") or "*.png"
    std::string filter;    // "*.png"
};

SaveProposal proposedSaveName(const std::filesystem::path& shown, ViewerKind kind, bool programFile);

} // namespace vk::files
