// Opening trace files into graph windows: window and slot choice, plot, descriptor, backing file,
// position marker, recent files, and what a file that cannot be opened leaves behind.
#include "files/open/trace_opener.h"
#include "files/trace_placement.h"
#include "fixtures.h"
#include "open_fixture.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/graph_control.h"
#include "shell/windows_files/backing_files.h"

#include <cmath>

namespace vk::files::test {
namespace {

using shell::graph_window::FirstMarker;
using shell::graph_window::Graph;

std::vector<std::uint32_t> rampWords(std::size_t n) {
    std::vector<std::uint32_t> w(n);
    for (std::size_t i = 0; i < n; ++i)
        w[i] = 0x80000u + static_cast<std::uint32_t>(i % 200) * 1311u;
    return w;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class OpenTrace : public OpenerTest {
protected:
    // A 10034-byte ScpiTraceFile: 2500 points, 1 V per division, `offset` position units.
    fs::path scpiTrace(const std::string& name, double offset = 0) {
        Header h;
        h.offset = offset;
        return write(name, scpiFile(h, rampWords(2500)));
    }
    graph::GraphModel* graphOf(int w) { return ui::graphModel(panelOf(w), Graph); }
};

TEST_F(OpenTrace, CurrentFamilyTraceFillsTheActiveWindow) {
    ASSERT_TRUE(started_);
    ASSERT_EQ(sh().nb_panel, 1);
    const auto path = scpiTrace("scope.trc", 44); // two divisions up
    EXPECT_EQ(SelectionFichier(path), 0);
    EXPECT_TRUE(errors_.empty());
    ASSERT_EQ(sh().nb_panel, 1);

    const Trace& t = st().waveInfo.at(0, 0);
    EXPECT_TRUE(t.inUse());
    EXPECT_EQ(t.descriptor.pointCount, 2500);
    EXPECT_EQ(t.descriptor.kindFlag, kind_flag::Doubles);
    EXPECT_EQ(t.descriptor.position, 175);
    EXPECT_EQ(t.descriptor.unit, "V");
    const auto& samples = std::get<DoubleSamples>(t.samples);
    ASSERT_EQ(samples.size(), 2500u);
    EXPECT_NEAR(samples[3], 3 * 1311 / 1310.72, 1e-9);

    // One plot of the samples against the index, in the colour of slot 0.
    const graph::Plot* plot = graphOf(0)->plot(t.descriptor.plotHandle);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->kind, graph::PlotKind::Waveform);
    EXPECT_EQ(plot->pointCount(), 2500u);
    EXPECT_EQ(plot->style.colour, static_cast<graph::Colour>(sh().color[0]));
    EXPECT_EQ(plot->style.pointStyle, graph::PointStyle::None);
    EXPECT_DOUBLE_EQ(plot->yAt(3), samples[3]);
    EXPECT_DOUBLE_EQ(plot->xAt(3), 3.0);

    // The backing file: a copy in the private work folder.
    const fs::path backing = paths::workFolder() / "____F00_.tmp";
    EXPECT_EQ(slurp(backing), slurp(path));

    // The marker of slot 0 (control 3) at (225 - 175) x (H - 20) / 200 + 2.
    const int h = ui::controlRect(panelOf(0), Graph).height;
    EXPECT_TRUE(ui::isVisible(panelOf(0), FirstMarker));
    EXPECT_EQ(ui::controlRect(panelOf(0), FirstMarker).top, static_cast<int>(50.0 * (h - 20) / 200 + 2));
    EXPECT_EQ(ui::textColour(panelOf(0), FirstMarker), sh().color[0]);

    // The recent-file list and its ring on the File tab.
    EXPECT_EQ(st().nom[0], "__1 " + path.string());
    const int tab = sh().PanelTab[shell::tab_page::File];
    ASSERT_EQ(ui::itemCount(tab, shell::file_tab::Recent), 1);
    EXPECT_EQ(ui::itemLabel(tab, shell::file_tab::Recent, 0), "__1 " + path.string());
    EXPECT_EQ(st().idxEx, 0);
}

} // namespace
} // namespace vk::files::test
