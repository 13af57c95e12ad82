#include "shell/edit/trace_clipboard.h"

#include <system_error>

namespace vk::shell::edit {

namespace fs = std::filesystem;

ClipboardCopy copyToTraceClipboard(const fs::path& source, const fs::path& clipboard) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) return ClipboardCopy::NoSource;
    fs::path temporary = clipboard;
    temporary += ".new";
    fs::remove(temporary, ec);
    if (!fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(temporary, ec);
        return ClipboardCopy::Failed;
    }
    fs::rename(temporary, clipboard, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return ClipboardCopy::Failed;
    }
    return ClipboardCopy::Copied;
}

} // namespace vk::shell::edit
