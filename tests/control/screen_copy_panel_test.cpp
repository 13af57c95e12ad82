// The ScreenCopyPanel: a drawing rendered on panel 8 and saved as a bitmap that PIL reads back.
#include "command_output.h"
#include "control/screen_copy/screen_copy_panel.h"
#include "files/bmp/bitmap_file.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vk::instrument;

namespace {
using vk::testing::commandOutput;

// The process number in front keeps test processes that share the temporary folder from writing to
// the same file.
fs::path tempFile(const std::string& name) {
    return fs::path(::testing::TempDir()) / (std::to_string(::getpid()) + name);
}
} // namespace

TEST(BitmapFile, ReadBackByPil) {
    // 3 x 2 pixels: rows padded to 12 bytes, stored bottom-up.
    const std::vector<std::uint32_t> pixels{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    const auto file = tempFile("bmp_test.bmp");
    ASSERT_TRUE(vk::files::SetBitmapToFile(file, 3, 2, pixels));
    // The headers take 14 + 40 = 54 bytes. A row of 3 pixels is 9 bytes, filled up to a multiple
    // of 4, so two rows add 24 and the file has 78.
    EXPECT_EQ(fs::file_size(file), 54u + 2 * 12u);
    const std::string out =
        commandOutput("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + file.string() +
                      "'); print(im.format, im.size, im.mode, list(im.getdata()))\"");
    // PIL lists pixels from the top row, in the order they were given, so the bottom-up storage is
    // undone on reading. 0x123456 comes back as (18, 52, 86): red is the high byte.
    EXPECT_EQ(out,
              "BMP (3, 2) RGB [(255, 0, 0), (0, 255, 0), (0, 0, 255), (18, 52, 86), (255, 255, 255), (0, 0, "
              "0)]\n");
    // Six pixels cannot fill 4 x 2, so the call is refused. The file written before is still there
    // for the colour check below.
    EXPECT_FALSE(vk::files::SetBitmapToFile(file, 4, 2, pixels));
    EXPECT_TRUE(vk::files::encodeBitmap(0, 0, {}).empty());
    // Black traces on a white screen: the picture holds both.
    const std::string colours =
        commandOutput("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + file.string() +
                      "'); c = set(im.getdata()); print((0, 0, 0) in c, (255, 255, 255) in c)\"");
    EXPECT_EQ(colours, "True True\n");
    fs::remove(file);
}

TEST(ScreenCopyPanel, DrawingRenderedAndSaved) {
    // The graph control type is registered before the panel that uses it is loaded.
    vk::ui::registerGraphControl();
    ScreenDrawing d;
    addScreenFrame(d);
    d.plots.push_back({{-1, 0, 1}, {10, -10, 10}});
    d.legends.push_back({5, "CH1  50mV  1mS"});
    d.marks.push_back({7, 111});
    const int panel =
        vk::control::showScreenCopy(fs::path(VKDORAN_SOURCE_DIR) / "resources" / "vkdoran.uir", d);
    ASSERT_GT(panel, 0);
    auto* g = vk::ui::graphModel(panel, screen_panel::kGraph);
    ASSERT_NE(g, nullptr);
    // One plot was added above; the other two come with the frame and its display.
    EXPECT_EQ(g->plots().size(), 3u);
    EXPECT_TRUE(vk::ui::isVisible(panel, 7));
    // Control 7 is shown because the drawing has a mark for it, at top 111. Control 3 has none and
    // stays hidden.
    EXPECT_FALSE(vk::ui::isVisible(panel, 3));
    EXPECT_EQ(vk::ui::controlRect(panel, 7).top, 111);
    EXPECT_EQ(vk::ui::stringValue(panel, 5), "CH1  50mV  1mS");

    const auto file = tempFile("screen.bmp");
    ASSERT_TRUE(vk::control::saveScreenCopy(panel, file));
    // The size is taken before the panel is discarded, and the picture must match it pixel for
    // pixel in width and height.
    const auto size = vk::ui::panelRect(panel);
    const std::string out = commandOutput("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" +
                                          file.string() + "'); print(im.format, im.size[0], im.size[1])\"");
    EXPECT_EQ(out, "BMP " + std::to_string(size.width) + " " + std::to_string(size.height) + "\n");
    vk::ui::discardPanel(panel);
    // Black traces on a white screen: the picture holds both.
    const std::string colours =
        commandOutput("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + file.string() +
                      "'); c = set(im.getdata()); print((0, 0, 0) in c, (255, 255, 255) in c)\"");
    // A picture saved blank would hold a single colour and fail here, although its format and size
    // were right.
    EXPECT_EQ(colours, "True True\n");
    fs::remove(file);
}
