#include "files/viewer_save_name.h"

#include "platform/text/nocase.h"

namespace vk::files {

SaveProposal proposedSaveName(const std::filesystem::path& shown, ViewerKind kind, bool programFile) {
    std::string extension = ".cfg";
    if (kind == ViewerKind::Image) {
        const std::string last = shown.extension().string();
        extension = text::equalsNoCase(last, ".png") || text::equalsNoCase(last, ".tmpp") ? ".png" : ".bmp";
    }
    SaveProposal p;
    p.extension = extension;
    p.filter = "*" + extension;
    p.pattern = programFile || shown.stem().empty() ? p.filter : shown.stem().string() + extension;
    return p;
}

} // namespace vk::files
