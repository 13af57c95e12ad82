// Traces drawn in a graph window, read back from its pixels: samples are raw units centred on 0,
// so a full-screen trace (±4 divisions) touches the top and the bottom of the plot area, and a
// trace's position marker points at the trace's zero line (raw value position - 125), also after
// the window was resized.
#include "shell_fixture.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <numbers>

#include "shell/opener/trace_window.h"
#include "files/trace_placement.h"
#include "platform/ui/graph_control.h"
#include "shell/graph_windows/window_layout.h"

namespace vk::shell::test {
namespace {

constexpr int kRed = 0xFF0000;
constexpr int kGreen = 0x00FF00;
constexpr int kMarkerColumns = 40;

class GraphPixelsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        start();
        panel = windowPanel(0);
    }

    // A trace of `samples` in slot `slot` at `position`, drawn and marked as the opener does.
    void open(int slot, int position, std::vector<double> samples, int colour) {
        auto& trace = files::filesState().waveInfo.at(0, slot);
        trace.descriptor.position = position;
        trace.descriptor.pointCount = static_cast<int>(samples.size());
        trace.descriptor.secondsPerDivision = files::kSampleIndexAxis;
        trace.samples = std::move(samples);
        trace.descriptor.plotHandle = files::plotTrace(panel, trace, colour);
        ASSERT_NE(trace.descriptor.plotHandle, 0);
        files::placePositionMarker(panel, slot, trace.descriptor, colour);
    }

    // Rows of the graph control holding pixels of that colour, first and last (-1 when none); the
    // columns of the markers (drawn in their traces' colours) are left out.
    std::pair<int, int> rowsOf(int colour) const {
        const ui::Rect g = ui::controlRect(panel, graph_window::Graph);
        const QImage image = ui::panelWidget(panel)->grab().toImage();
        const QColor want(static_cast<QRgb>(colour));
        int first = -1, last = -1;
        for (int y = g.top; y < g.top + g.height; ++y)
            for (int x = g.left + kMarkerColumns; x < g.left + g.width; ++x)
                if (image.pixelColor(x, y) == want) {
                    if (first < 0) first = y - g.top;
                    last = y - g.top;
                    break;
                }
        return {first, last};
    }

    // The row, in the graph, that the marker of `slot` points at: the middle of its 16 pixels.
    int markerRow(int slot) const {
        const ui::Rect m = ui::controlRect(panel, graph_window::FirstMarker + slot);
        return m.top + m.height / 2 - ui::controlRect(panel, graph_window::Graph).top;
    }

    int panel = 0;
};

TEST_F(GraphPixelsTest, FullScreenTraceTouchesTopAndBottomAndMarkersPointAtZeroLines) {
    std::vector<double> sine(1000);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = 100 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / 250.0);
    open(0, files::kCentrePosition, sine, kRed);
    // Two divisions above the centre: the trace's zero line is raw value 50.
    open(1, 175, std::vector<double>(1000, 50.0), kGreen);
    ui::processEvents();

    const int height = ui::controlRect(panel, graph_window::Graph).height;
    const auto [top, bottom] = rowsOf(kRed);
    EXPECT_NEAR(top, files::kPlotInset, 1) << "the sine's crest is at the top of the plot area";
    EXPECT_NEAR(bottom, height - files::kPlotInset - 1, 1) << "its trough at the bottom";
    EXPECT_NEAR(markerRow(0), (top + bottom) / 2, 1) << "the centred trace's marker at its zero line";

    const auto [line, lineEnd] = rowsOf(kGreen);
    EXPECT_EQ(line, lineEnd) << "a flat line";
    EXPECT_NEAR(markerRow(1), line, 1);

    // Resized, the window's layout moves the markers with the graph's new height.
    ui::setPanelSize(panel, 520, 675);
    RepereFenetre(panel, ui::Event::PanelSize, 520, 675);
    ui::processEvents();
    ASSERT_NE(ui::controlRect(panel, graph_window::Graph).height, height);
    const auto [line2, lineEnd2] = rowsOf(kGreen);
    EXPECT_EQ(line2, lineEnd2);
    EXPECT_NEAR(markerRow(1), line2, 1);
    const auto [top2, bottom2] = rowsOf(kRed);
    EXPECT_NEAR(markerRow(0), (top2 + bottom2) / 2, 1);
}

} // namespace
} // namespace vk::shell::test
