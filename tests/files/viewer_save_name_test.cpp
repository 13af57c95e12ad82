// The name a viewer's Save proposes: the viewer's kind and the shown file's last extension.
#include "files/viewer_save_name.h"

#include <gtest/gtest.h>

namespace vk::files {
namespace {

// Each row gives a shown path, the viewer kind and whether the file is the program's own, then the
// pattern and filter that must come back. The path is streamed on failure to tell rows apart.
TEST(ViewerSaveName, KindAndLastExtension) {
    struct Case {
        const char* shown;
        ViewerKind kind;
        bool programFile;
        const char* pattern;
        const char* filter;
    };
    // The user's own files keep their name, with the extension in lower case (Scan.PNG gives
    // Scan.png); program files give only a wildcard. The dot in the folder scope.v2 is not taken
    // for an extension, and SETUP1, which has none, gets .cfg.
    const Case cases[] = {
        {"/home/u/picture.png", ViewerKind::Image, false, "picture.png", "*.png"},
        {"/home/u/Scan.PNG", ViewerKind::Image, false, "Scan.png", "*.png"},
        {"/home/u/scope.v2/screen.bmp", ViewerKind::Image, false, "screen.bmp", "*.bmp"},
        {"/home/u/a.b.c.png", ViewerKind::Image, false, "a.b.c.png", "*.png"},
        {"/run/vk/____b01_.tmpp", ViewerKind::Image, true, "*.png", "*.png"},
        {"/run/vk/____b01_.tmp", ViewerKind::Image, true, "*.bmp", "*.bmp"},
        {"/run/vk/____z01_.tmp", ViewerKind::Setup, true, "*.cfg", "*.cfg"},
        {"/home/u/my.setup.cfg", ViewerKind::Setup, false, "my.setup.cfg", "*.cfg"},
        {"/home/u/SETUP1", ViewerKind::Setup, false, "SETUP1.cfg", "*.cfg"},
    };
    for (const auto& c : cases) {
        const auto p = proposedSaveName(c.shown, c.kind, c.programFile);
        EXPECT_EQ(p.pattern, c.pattern) << c.shown;
        EXPECT_EQ(p.filter, c.filter) << c.shown;
    }
}

} // namespace
} // namespace vk::files
