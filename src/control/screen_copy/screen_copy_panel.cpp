#include "control/screen_copy/screen_copy_panel.h"

#include "files/bmp/bitmap_file.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/clipboard_print.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"

#include <QImage>
#include <vector>

namespace vk::control {

namespace sp = instrument::screen_panel;

namespace {
constexpr graph::Colour kScreenBlack = 0x000000;
constexpr graph::Colour kScreenWhite = 0xFFFFFF;
constexpr int kXMin = -500, kXMax = 500;
constexpr double kYMin = -100, kYMax = 100;
} // namespace

int showScreenCopy(const std::filesystem::path& resourceFile, const instrument::ScreenDrawing& drawing) {
    const int panel = ui::loadPanel(0, resourceFile, sp::kPanel);
    if (panel <= 0) return panel < 0 ? panel : -1;
    for (const int c : sp::kHiddenAtStart)
        ui::setVisible(panel, c, false);
    if (auto* g = ui::graphModel(panel, sp::kGraph)) {
        const auto range = drawing.xRange.value_or(std::pair<int, int>{kXMin, kXMax});
        const double xMin = range.first, xMax = range.second;
        g->setAxisRange(graph::AxisId::X, xMin, xMax);
        g->setAxisRange(graph::AxisId::Y, kYMin, kYMax);
        // Black traces on white, like the instrument's printed screen.
        g->setBackgroundColour(kScreenWhite);
        g->setFrameColour(kScreenWhite);
        g->setGridVisible(graph::AxisId::X, false);
        g->setGridVisible(graph::AxisId::Y, false);
        g->setLabelsVisible(graph::AxisId::X, false);
        g->setLabelsVisible(graph::AxisId::Y, false);
        for (const auto& l : drawing.lines)
            g->plotLine(l.x1, l.y1, l.x2, l.y2, kScreenBlack, graph::Redraw::Delayed);
        graph::TraceStyle style;
        style.colour = kScreenBlack;
        for (const auto& p : drawing.plots)
            g->plotXY(p.x, p.y, style, graph::Redraw::Delayed);
        g->refresh();
    }
    for (const auto& legend : drawing.legends)
        ui::setValue(panel, legend.control, legend.text);
    for (const auto& mark : drawing.marks) {
        ui::setControlTop(panel, mark.control, mark.top);
        ui::setVisible(panel, mark.control, true);
    }
    ui::displayPanel(panel);
    return panel;
}

bool saveScreenCopy(int panel, const std::filesystem::path& file) {
    const QImage image = ui::panelImage(panel).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return false;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(line[x] & 0xFFFFFFu);
    }
    return files::SetBitmapToFile(file, image.width(), image.height(), pixels);
}

} // namespace vk::control
